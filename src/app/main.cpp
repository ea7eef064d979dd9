// Program entry. The real start-up lives in the host layer; this stays thin.
int canopyMain(int argc, char** argv);

int main(int argc, char** argv) { return canopyMain(argc, argv); }
