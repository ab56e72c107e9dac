// Runs the demo headless on the real clock: "platform_demo idle=3000" sits idle for three seconds.

#include "platform/demo/demo_program.h"
#include "platform/headless/headless_backend.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    platform::HeadlessBackend backend(platform::HeadlessBackend::Clock::real);
    platform::ProgramOptions options;
    options.command_line = argc > 1 ? argv[1] : "run=3000";
    return platform::run_program(platform_demo::demo_main, platform_demo::demo_resources, backend,
                                 options);
}
