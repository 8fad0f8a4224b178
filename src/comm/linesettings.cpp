#include "comm/linesettings.h"

#include "comm/commerror.h"

#include <sys/ioctl.h>
#include <termios.h>

namespace {
constexpr unsigned char kXon = 17;
constexpr unsigned char kXoff = 19;

speed_t speedFor(int bitRate)
{
    struct Rate {
        int bits;
        speed_t speed;
    };
    static constexpr Rate rates[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
        {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
        {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
        {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
        {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
    };
    for (const Rate &r : rates)
        if (r.bits == bitRate)
            return r.speed;
    return B0;
}

tcflag_t sizeFlag(int charSize)
{
    switch (charSize) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    case 8:
        return CS8;
    default:
        return ~tcflag_t(0);
    }
}

constexpr tcflag_t kParityFlags = PARENB | PARODD;
constexpr tcflag_t kSoftFlow = IXON | IXOFF;

struct Flags {
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;
    tcflag_t stop;
    tcflag_t hardFlow;
    tcflag_t softFlow;
};

// The termios flags for the settings; ECommError for values no port takes.
Flags flagsFor(const LineSettings &line)
{
    const speed_t speed = speedFor(line.bitRate);
    if (speed == B0)
        throw ECommError(CommMessage::BitRate);
    const tcflag_t size = sizeFlag(line.charSize);
    if (size == ~tcflag_t(0))
        throw ECommError(CommMessage::CharSize);

    tcflag_t parity = 0;
    switch (line.parity) {
    case cpbNone:
        break;
    case cpbOdd:
        parity = PARENB | PARODD;
        break;
    case cpbEven:
        parity = PARENB;
        break;
    default:
        throw ECommError(CommMessage::Parity);
    }

    // Linux has one stop-bit flag; the UART sends 1.5 stop bits for it when a
    // character has 5 bits and 2 otherwise, so 1.5 is only possible with 5.
    tcflag_t stop = 0;
    switch (line.stopBits) {
    case csb1:
        break;
    case csb1p5:
        if (line.charSize != 5)
            throw ECommError(CommMessage::StopBits);
        stop = CSTOPB;
        break;
    case csb2:
        if (line.charSize == 5)
            throw ECommError(CommMessage::StopBits);
        stop = CSTOPB;
        break;
    default:
        throw ECommError(CommMessage::StopBits);
    }

    // The kernel has no DTR/DSR handshake, so cfcDtrDsr runs without an output
    // handshake (both lines simply held on), and no settable XON/XOFF limits:
    // n_tty throttles by its own fill level whatever BufLenReceive says.
    tcflag_t hardFlow = 0;
    tcflag_t softFlow = 0;
    switch (line.flow) {
    case cfcRtsCts:
        hardFlow = CRTSCTS;
        break;
    case cfcXonXoff:
        softFlow = kSoftFlow;
        break;
    case cfcDtrDsr:
    case cfcHalfHigh:
    case cfcHalfLow:
    case cfcNone:
        break;
    default:
        throw ECommError(CommMessage::FlowCtrl);
    }
    return {speed, size, parity, stop, hardFlow, softFlow};
}
} // namespace

namespace LineControl {

bool isHalfDuplex(TCommFlowCtrls flow)
{
    return flow == cfcHalfHigh || flow == cfcHalfLow;
}

void apply(int fd, const LineSettings &line, const char *osFailure)
{
    const Flags want = flagsFor(line);
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        throw ECommError(osFailure);
    cfmakeraw(&t);
    // Parity is checked; with IGNPAR and PARMRK clear a damaged byte reads as
    // 0, the error character.
    t.c_iflag &= ~(kSoftFlow | IXANY | IGNPAR | PARMRK);
    t.c_iflag |= INPCK | want.softFlow;
    t.c_cflag &= ~(CSIZE | kParityFlags | CSTOPB | CRTSCTS);
    t.c_cflag |= want.size | want.parity | want.stop | want.hardFlow | CLOCAL | CREAD;
    // One byte ends a read, so a read of 0 bytes can only mean a hang-up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
    cfsetispeed(&t, want.speed);
    cfsetospeed(&t, want.speed);
    if (tcsetattr(fd, TCSANOW, &t) != 0)
        throw ECommError(osFailure);

    // tcsetattr succeeds when any part was taken; a driver quietly keeps what
    // it cannot do, so compare.
    termios got{};
    if (tcgetattr(fd, &got) != 0)
        throw ECommError(osFailure);
    if (cfgetospeed(&got) != want.speed || cfgetispeed(&got) != want.speed)
        throw ECommError(CommMessage::BitRate);
    if ((got.c_cflag & CSIZE) != want.size)
        throw ECommError(CommMessage::CharSize);
    if ((got.c_cflag & kParityFlags) != want.parity)
        throw ECommError(CommMessage::Parity);
    if ((got.c_cflag & CSTOPB) != want.stop)
        throw ECommError(CommMessage::StopBits);
    if ((got.c_cflag & CRTSCTS) != want.hardFlow || (got.c_iflag & kSoftFlow) != want.softFlow)
        throw ECommError(CommMessage::FlowCtrl);
}

bool setModemLine(int fd, int line, bool on)
{
    return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

void setIdleModemLines(int fd, TCommFlowCtrls flow)
{
    // With CRTSCTS the kernel drives RTS itself; raising it first lets the
    // far end start before the first throttle decision.
    setModemLine(fd, TIOCM_DTR, true);
    setModemLine(fd, TIOCM_RTS, flow != cfcHalfHigh);
}

} // namespace LineControl
