// SPDX-License-Identifier: MIT
// Build-time tool: renders one SVG icon into PNG files of the given square sizes, for the hicolor
// theme. Usage: korvan_iconrender SOURCE.svg SIZE OUTPUT.png [SIZE OUTPUT.png ...]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>
#include <QTextStream>
#include <optional>
#include <vector>

namespace {

struct Target {
    int size;
    QString path;
};

constexpr int kMaxSize = 1024;

std::optional<std::vector<Target>> ParseTargets(const QStringList& args) {
    if (args.isEmpty() || args.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<Target> targets;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 1 || size > kMaxSize || args[i + 1].isEmpty()) {
            return std::nullopt;
        }
        targets.push_back({size, args[i + 1]});
    }
    return targets;
}

// The icon keeps its proportions: a drawing that is not square is centred on the long side.
QRectF FitSquare(QSizeF drawing, int size) {
    const double side = size;
    if (drawing.isEmpty()) {
        return {0.0, 0.0, side, side};
    }
    const QSizeF fitted = drawing.scaled(side, side, Qt::KeepAspectRatio);
    return {(side - fitted.width()) / 2.0, (side - fitted.height()) / 2.0, fitted.width(),
            fitted.height()};
}

bool HasVisiblePixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Returns an error text, empty on success.
QString Render(QSvgRenderer& renderer, const Target& target) {
    QImage image(target.size, target.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, FitSquare(renderer.viewBoxF().size(), target.size));
    painter.end();
    // A blank PNG would install silently and show an empty launcher entry.
    if (!HasVisiblePixel(image)) {
        return QStringLiteral("the drawing leaves every pixel transparent at %1 px")
            .arg(target.size);
    }
    if (!image.save(target.path, "PNG")) {
        return QStringLiteral("cannot write %1").arg(target.path);
    }
    return {};
}

}  // namespace

int main(int argc, char* argv[]) {
    // A build step must never need a display; the offscreen platform still gives fonts for text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        err << "usage: korvan_iconrender SOURCE.svg SIZE OUTPUT.png [SIZE OUTPUT.png ...]\n";
        return 2;
    }
    const QString source = args.takeFirst();
    const auto targets = ParseTargets(args);
    if (!targets) {
        err << "korvan_iconrender: expected pairs of SIZE (1 to " << kMaxSize
            << ") and OUTPUT.png after the source\n";
        return 2;
    }
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        err << "korvan_iconrender: " << source << " is not a readable SVG file\n";
        return 1;
    }
    for (const Target& target : *targets) {
        const QString error = Render(renderer, target);
        if (!error.isEmpty()) {
            err << "korvan_iconrender: " << source << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}
