/*
 * Turns a chart model into a versioned little-endian byte layout and back, and reads chart files
 * from disk. Writer appends fixed-size values, reals and length-prefixed texts to a byte array.
 * Reader walks the same layout, checking each value and the bytes left, and stays failed after its
 * first fault. EncodeChart2D and DecodeChart2D keep one field order, and GetAxis mirrors PutAxis.
 * The file functions pass whole byte arrays through CheckedFileWriter on save and through
 * OpenRegularFile and DecodeChart2D on load.
 */
#include "QxChart2DFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "QxCheckedFile.h"

namespace quendrix {

namespace {

constexpr char kMagic[8] = {'Q', 'X', 'C', 'H', 'A', 'R', 'T', '2'};

// Every value goes through qToLittleEndian, so the bytes are the same on any host.
class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}
    template <class T>
    void Put(T v) {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        out_.append(b, sizeof(T));
    }
    // A double is written as its raw IEEE bits, so NaN, infinities and negative zero pass through
    // unchanged.
    void Real(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Put<uint64_t>(bits);
    }
    void Flag(bool v) { Put<uint8_t>(v ? 1 : 0); }
    // A text over the cap keeps its first QxChartFileMaxText bytes, less any partial UTF-8
    // character at the cut. If byte 32768 is the second byte of a two-byte character, cut drops to
    // 32767, so the lead byte goes too and the decoder still sees valid UTF-8.
    void Text(const QString& s) {
        QByteArray u = s.toUtf8();
        if (u.size() > QxChartFileMaxText) {  // cut before a whole character
            qsizetype cut = QxChartFileMaxText;
            while (cut > 0 && (static_cast<unsigned char>(u[cut]) & 0xC0) == 0x80) --cut;
            u.truncate(cut);
        }
        Put<uint32_t>(static_cast<uint32_t>(u.size()));
        out_.append(u);
    }

private:
    QByteArray& out_;
};

// Reads from the bytes; every read checks the bytes left and a failed read
// leaves the reader failed, so one check at the end covers a chain of reads.
class Reader {
public:
    // `in` must outlive the reader.
    explicit Reader(const QByteArray& in) : p_(in.constData()), left_(in.size()) {}
    explicit Reader(QByteArray&&) = delete;
    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    qint64 Left() const { return left_; }
    bool AtEnd() const { return ok_ && left_ == 0; }

    template <class T>
    T Get() {
        // Once failed, every later read returns a zero value and consumes nothing, so the caller
        // may keep reading and check once at the end.
        if (!ok_ || left_ < static_cast<qint64>(sizeof(T))) {
            ok_ = false;
            return T{};
        }
        const T v = qFromLittleEndian<T>(p_);
        p_ += sizeof(T);
        left_ -= sizeof(T);
        return v;
    }
    double Real() {
        const uint64_t bits = Get<uint64_t>();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double FiniteReal() {
        const double v = Real();
        if (!std::isfinite(v)) ok_ = false;
        return v;
    }
    bool Flag() {
        const uint8_t v = Get<uint8_t>();
        if (v > 1) ok_ = false;
        return v == 1;
    }
    int32_t Code(int32_t lo, int32_t hi) {
        const int32_t v = Get<int32_t>();
        if (v < lo || v > hi) ok_ = false;
        return v;
    }
    // A count of entries of at least `minBytes` each, no more than `cap`.
    uint32_t Count(qint64 minBytes, uint32_t cap) {
        const uint32_t n = Get<uint32_t>();
        // n is checked against the bytes left before anything is sized by it, so a forged count
        // cannot make the reader reserve memory the file does not hold.
        if (n > cap || static_cast<qint64>(n) * minBytes > left_) ok_ = false;
        return ok_ ? n : 0;
    }
    QString Text() {
        const uint32_t n = Count(1, QxChartFileMaxText);
        if (!ok_) return {};
        // A stateless decoder reports a malformed or cut-short sequence through hasError, so a bad
        // text fails the whole read.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8(QByteArrayView(p_, n));
        if (utf8.hasError()) ok_ = false;
        p_ += n;
        left_ -= n;
        return s;
    }
    // Infinities always fail. NaN fails only when holes are not allowed; otherwise it is stored as
    // the quiet NaN from std::nan, whatever bits the file held.
    void Reals(std::vector<double>& out, uint32_t n, bool holesAllowed) {
        out.resize(n);
        for (uint32_t i = 0; i < n && ok_; ++i) {
            out[i] = Real();
            if (std::isinf(out[i]) || (!holesAllowed && std::isnan(out[i]))) ok_ = false;
            if (std::isnan(out[i])) out[i] = std::nan("");
        }
    }

private:
    const char* p_;
    qint64 left_;
    bool ok_ = true;
};

void PutAxis(Writer& w, const QxChartAxisModel& a) {
    w.Text(a.Title);
    w.Flag(a.MinAuto);
    w.Real(a.Min);
    w.Flag(a.MaxAuto);
    w.Real(a.Max);
    w.Flag(a.SpacingAuto);
    w.Real(a.Spacing);
    w.Put<int32_t>(a.Annotation);
    w.Put<int32_t>(a.LabelRotation);
    w.Flag(a.LabelsShown);
}

void GetAxis(Reader& r, QxChartAxisModel& a) {
    a.Title = r.Text();
    a.MinAuto = r.Flag();
    a.Min = r.FiniteReal();
    a.MaxAuto = r.Flag();
    a.Max = r.FiniteReal();
    a.SpacingAuto = r.Flag();
    a.Spacing = r.FiniteReal();
    // Spacing must be zero or more, and Annotation and LabelRotation only 0 or 1, the values
    // documented on QxChartAxisModel.
    if (a.Spacing < 0.0) r.Fail();
    a.Annotation = r.Code(0, 1);
    a.LabelRotation = r.Code(0, 1);
    a.LabelsShown = r.Flag();
}

}  // namespace

QByteArray EncodeChart2D(const QxChart2DModel& m, bool withData) {
    QByteArray out;
    Writer w(out);
    out.append(kMagic, sizeof kMagic);
    w.Put<uint16_t>(QxChartFileVersion);
    w.Put<int32_t>(m.GroupType);
    w.Put<int32_t>(m.DataLayout);
    w.Flag(m.HeaderShown);
    w.Text(m.HeaderText);
    // Only the 0xRRGGBB bits are stored; the decoder refuses anything above 0xFFFFFF.
    w.Put<uint32_t>(m.LineColor & 0xFFFFFFu);
    w.Put<int32_t>(m.LinePattern);
    w.Put<int32_t>(m.Symbol);
    PutAxis(w, m.AxisX);
    PutAxis(w, m.AxisY);
    w.Flag(m.EditorAllowed);
    w.Put<uint32_t>(static_cast<uint32_t>(m.EditorItems.size()));
    for (const auto& [id, on] : m.EditorItems) {
        w.Put<int16_t>(id);
        w.Flag(on);
    }
    // Without data the point count is 0, so neither points nor labels are written. The count
    // follows Y; an X shorter than Y is filled out with NaN.
    const uint32_t n = withData ? static_cast<uint32_t>(m.Y.size()) : 0;
    w.Put<uint32_t>(n);
    out.reserve(out.size() + 16 * static_cast<qsizetype>(n) + 8);
    for (uint32_t i = 0; i < n; ++i) w.Real(i < m.X.size() ? m.X[i] : std::nan(""));
    for (uint32_t i = 0; i < n; ++i) w.Real(m.Y[i]);
    // Labels are counted first because the count comes before them. Empty labels are skipped, and
    // each written one carries its point number from 1.
    uint32_t labels = 0;
    for (uint32_t i = 0; i < n && i < m.Labels.size(); ++i)
        if (!m.Labels[i].isEmpty()) ++labels;
    w.Put<uint32_t>(labels);
    for (uint32_t i = 0; i < n && i < m.Labels.size(); ++i) {
        if (m.Labels[i].isEmpty()) continue;
        w.Put<uint32_t>(i + 1);
        w.Text(m.Labels[i]);
    }
    return out;
}

bool DecodeChart2D(const QByteArray& bytes, QxChart2DModel& out) {
    if (bytes.size() < static_cast<qsizetype>(sizeof kMagic) || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return false;
    // The Reader keeps a pointer into its array, so the body is held in a named local that
    // outlives it; the rvalue constructor is deleted for this reason.
    const QByteArray body = bytes.mid(sizeof kMagic);  // the reader points into it
    Reader r(body);
    if (r.Get<uint16_t>() != QxChartFileVersion) return false;
    QxChart2DModel m;  // staging copy: `out` changes only when all is read
    m.GroupType = r.Code(QxChartPlot, QxChartBar);
    m.DataLayout = r.Code(QxLayoutArray, QxLayoutGeneral);
    m.HeaderShown = r.Flag();
    m.HeaderText = r.Text();
    m.LineColor = r.Get<uint32_t>();
    if (m.LineColor > 0xFFFFFFu) r.Fail();
    m.LinePattern = r.Code(QxPatternNone, QxPatternSolid);
    m.Symbol = r.Code(QxSymbolNone, QxSymbolLast);
    GetAxis(r, m.AxisX);
    GetAxis(r, m.AxisY);
    m.EditorAllowed = r.Flag();
    // Each editor item needs at least 3 bytes (i16 and u8). Ids must rise strictly, which refuses
    // duplicates and keeps the map's order the file's order.
    const uint32_t items = r.Count(3, QxChartFileMaxEditorItems);
    for (uint32_t i = 0; i < items && r.Ok(); ++i) {
        const int16_t id = r.Get<int16_t>();
        const bool on = r.Flag();
        if (!m.EditorItems.empty() && id <= m.EditorItems.rbegin()->first) r.Fail();
        m.EditorItems[id] = on;
    }
    // 16 bytes per point covers both the x and the y array, so both Reals calls fit in the bytes
    // already counted.
    const uint32_t n = r.Count(16, QxChartFileMaxPoints);
    r.Reals(m.X, n, true);
    r.Reals(m.Y, n, true);
    m.Labels.assign(n, QString());
    // A label needs a u32 point number and a u32 length, so 8 bytes at least, and there can be no
    // more labels than points.
    const uint32_t labels = r.Count(8, n);
    uint32_t last = 0;
    for (uint32_t i = 0; i < labels && r.Ok(); ++i) {
        const uint32_t p = r.Get<uint32_t>();
        // Point numbers must rise and lie in 1..n. An empty label is refused, because the encoder
        // never writes one.
        if (p <= last || p > n) {
            r.Fail();
            break;
        }
        last = p;
        m.Labels[p - 1] = r.Text();
        if (m.Labels[p - 1].isEmpty()) r.Fail();
    }
    // AtEnd also checks ok_, so any earlier fault or trailing byte refuses the file and `out`
    // stays untouched.
    if (!r.AtEnd()) return false;
    out = std::move(m);
    return true;
}

bool SaveChart2DFile(const QString& path, const QxChart2DModel& model, bool withData) {
    CheckedFileWriter out(path.toStdString());
    return out.Open() && SaveChart2DFile(out, model, withData) && out.Commit();
}

bool SaveChart2DFile(CheckedFileWriter& out, const QxChart2DModel& model, bool withData) {
    return out.Write(EncodeChart2D(model, withData));
}

bool ReadChart2DFile(const QString& path, QByteArray& bytes, std::string* why) {
    auto refuse = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    QFile f;
    qint64 size = 0;
    const PathCheck opened = OpenRegularFile(path, f, size);
    switch (opened.Kind) {
    case PathKind::Regular: break;
    case PathKind::Missing: return refuse("does not exist");
    case PathKind::NotAFile: return refuse("could not be opened: " + opened.Why + ", not a chart file");
    case PathKind::Unreachable: return refuse("could not be opened: " + opened.Why);
    }
    if (size > QxChartFileMaxBytes)
        return refuse("is " + std::to_string(size) + " bytes long, more than a chart file can be");
    // Reading at most one byte past the cap catches a file that grew after its size was taken.
    bytes = f.read(QxChartFileMaxBytes + 1);
    if (f.error() != QFileDevice::NoError) return refuse("could not be read: " + f.errorString().toStdString());
    if (bytes.size() > QxChartFileMaxBytes) return refuse("is larger than a chart file can be");
    return true;
}

bool LoadChart2DBytes(const QByteArray& bytes, QxChart2DModel& out, std::string* why) {
    if (DecodeChart2D(bytes, out)) return true;
    if (why) *why = "is not a chart file, or it is damaged";
    return false;
}

bool LoadChart2DFile(const QString& path, QxChart2DModel& out, std::string* why) {
    QByteArray bytes;
    return ReadChart2DFile(path, bytes, why) && LoadChart2DBytes(bytes, out, why);
}

}  // namespace quendrix
