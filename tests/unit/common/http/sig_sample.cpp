// A program that does nothing: the subject of the code-signature tests.
int main() { return 0; }
