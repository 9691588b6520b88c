// Benchmarks of the rename run.
