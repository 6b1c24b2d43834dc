/* A library of the same product's name without its entry. */
__attribute__((visibility("default"))) int AltraFunzione(void) { return 0; }
