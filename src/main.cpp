// The launcher executable: everything happens in run(), which never returns. The process's own arguments
// are taken here, once, for an update's installer to start the launcher again with them.
#include "app/process_arguments.hpp"
#include "app/run.hpp"

int main(int argc, char** argv) {
    velka::app::run(velka::app::process_arguments(argc, argv));
}
