#pragma once

enum TCommParityBits { cpbNone, cpbOdd, cpbEven };
enum TCommStopBits { csb1, csb1p5, csb2 };
enum TCommFlowCtrls { cfcRtsCts, cfcDtrDsr, cfcXonXoff, cfcHalfHigh, cfcHalfLow, cfcNone };

// The line as the port is asked to run it.
struct LineSettings {
    int bitRate = 9600;
    int charSize = 8;
    TCommParityBits parity = cpbNone;
    TCommStopBits stopBits = csb1;
    TCommFlowCtrls flow = cfcRtsCts;
};

namespace LineControl {
// Puts the settings on the open terminal `fd` and reads them back; raises
// ECommError naming the first setting the device did not take. `osFailure` is
// the text for a device that refuses the request as a whole.
void apply(int fd, const LineSettings &line, const char *osFailure);

// The RTS and DTR levels a flow-control mode starts with. Lines the device
// does not have (a pseudo-terminal, a three-wire adapter) are left alone.
void setIdleModemLines(int fd, TCommFlowCtrls flow);

// Drives one modem line (TIOCM_RTS or TIOCM_DTR); false if the device has none.
bool setModemLine(int fd, int line, bool on);

bool isHalfDuplex(TCommFlowCtrls flow);
} // namespace LineControl

// Bits of the OnSignal event mask.
namespace LineEvent {
inline constexpr int Cts = 0x0008;
inline constexpr int Dsr = 0x0010;
inline constexpr int Carrier = 0x0020;
inline constexpr int Ring = 0x0100;
} // namespace LineEvent

// Bits of the OnError state; only these three ever reach the owner.
namespace LineError {
inline constexpr int Overrun = 0x0002;
inline constexpr int Parity = 0x0004;
inline constexpr int Framing = 0x0008;
} // namespace LineError
