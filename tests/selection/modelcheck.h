// SPDX-License-Identifier: MIT
#pragma once
// Runs QAbstractItemModelTester on a model and collects what it reports, so that a broken
// model fails the test that drove it instead of aborting the binary.

#include <QAbstractItemModelTester>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace korvan::test {

class ModelCheck {
  public:
    explicit ModelCheck(QAbstractItemModel* model) {
        Failures().clear();
        previous_ = qInstallMessageHandler(&ModelCheck::Collect);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelCheck() {
        tester_.reset();
        qInstallMessageHandler(previous_);
    }
    ModelCheck(const ModelCheck&) = delete;
    ModelCheck& operator=(const ModelCheck&) = delete;

    // The tester's complaints so far, empty for a sound model.
    static std::vector<QString>& Failures() {
        static std::vector<QString> failures;
        return failures;
    }

  private:
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const bool fromTester =
            (context.category != nullptr &&
             QString::fromLatin1(context.category).startsWith(QLatin1String("qt.modeltest"))) ||
            text.contains(QLatin1String("FAIL!"));
        if (type != QtDebugMsg && fromTester) {
            Failures().push_back(text);
        }
    }

    QtMessageHandler previous_ = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

}  // namespace korvan::test
