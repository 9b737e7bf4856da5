// A program that does nothing: what the server publishes as KVL.exe in the tests.
int main() { return 0; }
