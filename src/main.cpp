// The launcher executable: everything happens in run(), which never returns.
#include "app/run.hpp"

int main() {
    velka::app::run();
}
