// Benchmarks of the file lists.
