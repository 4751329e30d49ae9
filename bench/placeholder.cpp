// PLACEHOLDER: to be replaced by its implementation.
int main() { return 0; }
