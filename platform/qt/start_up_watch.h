#pragma once
// Qt reports a thread it could not start (under a tight address-space limit, say) only as a
// warning, and may then wait for that thread for ever: its D-Bus connection, its event reader.
// While the presentation starts, such a failure ends the program at once, with the warning as
// its message on standard error and exit status 1, instead of a window that never answers.
// Once the program waits for input the presentation runs, and a thread that fails later (that of
// a file dialog, for one) is only reported, as Qt reports it.

namespace platform::qt {

class StartUpWatch {
  public:
    // `program` names the program in the message.
    explicit StartUpWatch(const char* program);
    ~StartUpWatch();
    StartUpWatch(const StartUpWatch&) = delete;
    StartUpWatch& operator=(const StartUpWatch&) = delete;

    // The presentation runs: from now on a thread that cannot be started ends nothing.
    static void presentation_running();
};

}  // namespace platform::qt
