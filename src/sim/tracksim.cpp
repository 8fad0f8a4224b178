#include "sim/tracksim.h"

#include <algorithm>
#include <limits>

TrackModel::TrackModel(const TrackOptions &options) : m_options(options), m_random(options.seed)
{
    QList<QByteArray> codes = m_options.transponders;
    if (!m_options.unregistered.isEmpty())
        codes.append(m_options.unregistered);
    for (const QByteArray &code : codes) {
        Car car;
        car.tpid = code;
        // Each driver has a pace somewhere in the range; the slowest laps
        // still stay inside it most of the time.
        const qint64 spread = m_options.lapMaxMs - m_options.lapMinMs;
        car.paceMs = between(m_options.lapMinMs + spread / 10, m_options.lapMaxMs - spread / 5);
        // Cars leave the pits one after another in the first lap.
        car.nextMs = between(500, car.paceMs);
        int digits = 0;
        for (const char c : code)
            digits += c;
        car.hitsAround = 20 + digits % 31;
        m_cars.append(car);
    }
    if (m_options.statusEveryMs > 0)
        m_nextStatusMs = between(m_options.statusEveryMs / 2, m_options.statusEveryMs * 3 / 2);
}

qint64 TrackModel::between(qint64 lo, qint64 hi)
{
    if (hi <= lo)
        return lo;
    return lo + static_cast<qint64>(m_random.bounded(static_cast<quint32>(hi - lo + 1)));
}

qint64 TrackModel::lapMs(const Car &car)
{
    // A few percent either way on every lap, now and then a mistake: a slow
    // lap, but one still inside the lap limits (lapMaxMs), so the program
    // counts it as a lap and not as a stop in the pits.
    qint64 lap = car.paceMs + between(-car.paceMs / 30, car.paceMs / 30);
    if (m_random.bounded(10) == 0)
        lap = std::min(lap + between(1000, 4000), std::max(lap, m_options.lapMaxMs));
    return std::max<qint64>(lap, 1000);
}

TrackEvent TrackModel::next()
{
    auto car =
        std::min_element(m_cars.begin(), m_cars.end(), [](const Car &a, const Car &b) { return a.nextMs < b.nextMs; });
    TrackEvent e;
    if (m_nextStatusMs >= 0 && (car == m_cars.end() || m_nextStatusMs < car->nextMs)) {
        e.atMs = m_nextStatusMs;
        e.kind = TrackEvent::Status;
        e.strength = static_cast<int>(between(0, 30));
        m_nextStatusMs += between(m_options.statusEveryMs / 2, m_options.statusEveryMs * 3 / 2);
        return e;
    }
    if (car == m_cars.end()) { // no cars and no status lines: nothing ever happens
        e.atMs = std::numeric_limits<qint64>::max();
        e.kind = TrackEvent::Status;
        return e;
    }
    const TrackEvent crossed = passing(*car);
    // A dropped passing is one the decoder never reports: the car goes on.
    if (m_options.dropEvery > 0 && ++m_passings % m_options.dropEvery == 0)
        return next();
    return crossed;
}

TrackEvent TrackModel::passing(Car &car)
{
    TrackEvent e;
    e.atMs = car.nextMs;
    e.kind = TrackEvent::Passing;
    e.tpid = car.tpid;
    // Within a sixth either way of what the transponder usually gets.
    const qint64 spread = between(8, 60) - 34;
    e.hits = static_cast<int>(std::max<qint64>(1, car.hitsAround + spread * car.hitsAround / 156));
    e.strength = static_cast<int>(between(60, 130));
    if (!m_options.weak.isEmpty() && car.tpid == m_options.weak && ++car.passings >= m_options.weakFromPassing) {
        const double left = std::max(0.2, 1.0 - (car.passings - m_options.weakFromPassing + 1) / 20.0);
        e.hits = std::max(1, static_cast<int>(e.hits * left));
        e.strength = static_cast<int>(e.strength * left);
    }
    qint64 gap = lapMs(car);
    if (m_random.generateDouble() < m_options.restartChance)
        gap += between(m_options.pitMinMs, m_options.pitMaxMs);
    car.nextMs += gap;
    return e;
}

void DecoderClock::setTimeOfDay(qint64 atMs, qint64 seconds)
{
    if (!m_gps)
        m_offsetMs = seconds * 1000 - atMs;
}

QByteArray DecoderClock::textAt(qint64 atMs) const
{
    return DecoderWire::secondsText(msAt(atMs));
}

namespace DecoderWire {

QByteArray secondsText(qint64 ms)
{
    QByteArray frac = QByteArray::number(ms % 1000);
    return QByteArray::number(ms / 1000) + '.' + QByteArray(3 - frac.size(), '0') + frac;
}

namespace {
QByteArray line(char kind, const QList<QByteArray> &fields)
{
    QByteArray out("\x01");
    out += kind;
    out += '\t';
    for (const QByteArray &f : fields)
        out += f + '\t';
    return out + "\r\n";
}
} // namespace

QByteArray passing(const QByteArray &decoderId, quint32 recordNo, const QByteArray &tpid, const QByteArray &seconds,
                   int hits, int strength)
{
    return line('@', {decoderId, QByteArray::number(recordNo), tpid, seconds, QByteArray::number(hits),
                      QByteArray::number(strength)});
}

QByteArray status(const QByteArray &decoderId, quint32 recordNo, const QByteArray &seconds, int noise)
{
    return line('#', {decoderId, QByteArray::number(recordNo), "0", seconds, QByteArray::number(noise)});
}

} // namespace DecoderWire

std::optional<DecoderCommand> CommandReader::next()
{
    for (;;) {
        const qsizetype cr = m_buffer.indexOf('\r');
        if (cr < 0) {
            // Noise without an end must not pile up.
            if (m_buffer.size() > kMaxLineBytes)
                m_buffer = m_buffer.right(kMaxLineBytes);
            return std::nullopt;
        }
        QByteArray raw = m_buffer.left(cr);
        m_buffer.remove(0, cr + 1);
        if (m_buffer.startsWith('\n'))
            m_buffer.remove(0, 1);
        const qsizetype soh = raw.lastIndexOf('\x01');
        if (soh < 0)
            continue;
        raw = raw.mid(soh + 1);
        if (!raw.startsWith("?,"))
            continue;
        DecoderCommand c;
        c.line = raw;
        const QList<QByteArray> f = raw.mid(2).split(',');
        if (f.size() >= 1)
            c.decoderId = f[0];
        bool ok = false;
        if (f.size() >= 4 && f[1] == "0" && f[2] == "9") {
            c.seconds = f[3].toLongLong(&ok);
            if (ok && c.seconds >= 0 && !f[3].startsWith('+'))
                c.kind = DecoderCommand::Clock;
        } else if (f.size() >= 3 && f[1] == "0" && f[2] == "37") {
            c.kind = DecoderCommand::Protocol;
        }
        return c;
    }
}
