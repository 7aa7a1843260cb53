#pragma once

namespace zy {

// Command ids delivered to the main window's command table. Send runs the handler before it returns
// (so a dialog the handler opens closes before the caller goes on); post queues the command behind
// the events already waiting, so that it runs after the current handler has returned, and, posted
// while a dialog opens or runs, after that dialog has closed.
class CommandSink {
public:
    virtual ~CommandSink() = default;

    virtual void SendCommand(int commandId) = 0;
    virtual void PostCommand(int commandId) = 0;
};

} // namespace zy
