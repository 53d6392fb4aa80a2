/*
 * Encodes and decodes the binary project file: a fixed sequence of items, each a run of
 * little-endian integers, doubles, 16-bit-counted Windows-1252 texts, fixed-width labels, list
 * headers and tagged values. QNPWriter appends these to Bytes. EncodeProjectFile and EncodeStaging
 * build the whole file at once, while StreamProjectFile hands Bytes to Sink as it goes. WriteItems
 * fixes the item order, and DecodeProjectFile reads the items back in that same order, so the two
 * must change together. QNPReader reads either from memory or through a fill callback into a
 * growing buffer. It checks every count against the bytes left, so a damaged file fails with
 * QNPFormatError, naming Item and a byte offset, before anything large is allocated.
 */
#include "QNPCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "QNPRules.h"

namespace quendrix {

namespace {

// Nesting of tagged lists inside tagged lists that a reader accepts; the
// program itself never nests deeper than one list of 16-bit values.
constexpr int kMaxTagDepth = 8;

std::string Cp1252Of(std::string_view utf8) { return Utf8ToCp1252(utf8); }

// On a little-endian machine numbers are stored as they lie in memory.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Bytes below 0x80 mean the same in UTF-8 and in Windows-1252, so a text that passes needs no
// conversion either way; an empty text passes.
bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Fills `v` with `count` elements read by `one`.  The list is reserved from
// its checked count, but never larger than half the `left` bytes behind the
// count: a real list (a trial takes far more bytes in the file than its slot
// in memory) is allocated once, while a damaged count costs no more memory
// than the bytes actually read.  Lists that can nest (texts and tagged
// values inside records) pass 0 and grow as read, so that counts repeated in
// nested lists cannot add up.
template <class T, class F>
void GrowAsRead(std::vector<T>& v, size_t count, size_t left, F&& one) {
    // Cleared first, so a reused list keeps nothing from before. Example: 1,000,000 claimed
    // elements of 8 bytes with 4,000 bytes left reserve only 4000 / 2 / 8 = 250; each call to
    // `one` still has to read its bytes from the file.
    v.clear();
    v.reserve(std::min(count, left / 2 / sizeof(T)));
    for (size_t i = 0; i < count; ++i) v.push_back(one());
}

}  // namespace

// Keeps the stored size in bytes, which is what exceeded QNPMaxTextBytes, and the start of the
// text as TextLeft gives it for 30, for a message to show.
QNPTextTooLong::QNPTextTooLong(std::string_view utf8, size_t bytes)
    : std::runtime_error("text too long for the project file"), Bytes(bytes), Start(TextLeft(utf8, 30)) {}

// --- writing ---------------------------------------------------------------

void QNPWriter::Int16(int16_t v) {
    // Written byte by byte, low byte first, on any machine; the cast to unsigned makes the shifts
    // well defined for negative values. Example: -2 is 0xFFFE and is stored as FE FF.
    const uint16_t u = static_cast<uint16_t>(v);
    const char b[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    Bytes.append(b, 2);
}

void QNPWriter::Int32(int32_t v) {
    // On a little-endian host the bytes in memory are already in file order; elsewhere the shifts
    // produce the same four bytes, low first.
    if constexpr (kLittleEndian) {
        Bytes.append(reinterpret_cast<const char*>(&v), 4);
        return;
    }
    const uint32_t u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
    Bytes.append(b, 4);
}

void QNPWriter::Real(double v) {
    if constexpr (kLittleEndian) {
        Bytes.append(reinterpret_cast<const char*>(&v), 8);
        return;
    }
    // The bits of the double are copied out whole and stored low byte first, so a big-endian host
    // writes the same bytes as a little-endian one.
    uint64_t u;
    std::memcpy(&u, &v, 8);
    char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    Bytes.append(b, 8);
}

void QNPWriter::Flush() {
    // Without a sink the bytes stay in Bytes for the caller to take; with one, each flush hands
    // over what has gathered and starts empty again.
    if (!Sink || Bytes.empty()) return;
    Sink(Bytes);
    Bytes.clear();
}

void QNPWriter::Text(std::string_view utf8) {
    // The limit is checked before anything is appended, so a refused text leaves Bytes unchanged.
    // The reader takes the length back as unsigned 16 bits, from 0 to 65535.
    if (IsAscii(utf8)) {  // the usual text is its own Windows-1252 bytes
        if (utf8.size() > QNPMaxTextBytes) throw QNPTextTooLong(utf8, utf8.size());
        Int16(static_cast<int16_t>(static_cast<uint16_t>(utf8.size())));
        Bytes.append(utf8);
        return;
    }
    // Other text is converted first, because its UTF-8 length differs from the Windows-1252 length
    // the file stores: 'é' is two bytes in UTF-8 and one here.
    const std::string s = Cp1252Of(utf8);
    if (s.size() > QNPMaxTextBytes) throw QNPTextTooLong(utf8, s.size());
    Int16(static_cast<int16_t>(static_cast<uint16_t>(s.size())));
    Bytes.append(s);
}

void QNPWriter::Fixed32(const FixedText32& t) {
    const std::string& text = t.Text();
    // A label that is already FixedText32::Length ASCII bytes is stored as it is. Any other label
    // is converted, then padded with spaces or cut to exactly that length, so the field always has
    // the same size in the file.
    if (text.size() == FixedText32::Length && IsAscii(text)) {
        Bytes.append(text);
        return;
    }
    std::string s = Cp1252Of(text);
    s.resize(FixedText32::Length, ' ');
    Bytes.append(s);
}

void QNPWriter::ListHeader(size_t count) {
    // An empty list is a dimension count of 0 and nothing else. Any other list is one dimension,
    // its element count and a lower bound of 0, the only shapes the reader accepts. Example: three
    // elements take 2 + 4 + 4 = 10 header bytes.
    if (count == 0) {
        Int16(0);
        return;
    }
    Int16(1);
    Int32(static_cast<int32_t>(count));
    Int32(0);
}

void QNPWriter::Int32List(const std::vector<int32_t>& v) {
    ListHeader(v.size());
    // The elements follow the header with no separators, copied in one block where memory order is
    // file order.
    if constexpr (kLittleEndian) {
        Bytes.append(reinterpret_cast<const char*>(v.data()), 4 * v.size());
        return;
    }
    for (int32_t x : v) Int32(x);
}

void QNPWriter::RealList(const std::vector<double>& v) {
    ListHeader(v.size());
    if constexpr (kLittleEndian) {
        Bytes.append(reinterpret_cast<const char*>(v.data()), 8 * v.size());
        return;
    }
    for (double x : v) Real(x);
}

void QNPWriter::TextList(const std::vector<std::string>& v) {
    ListHeader(v.size());
    for (const auto& s : v) Text(s);
}

void QNPWriter::Tagged(const TaggedValue& v) {
    // The tag comes first so the reader knows what follows; a value list nests through this same
    // method, one tagged element after another.
    Int16(static_cast<int16_t>(v.GetTag()));
    switch (v.GetTag()) {
    case TaggedValue::TagInt16: Int16(v.AsInt16()); break;
    case TaggedValue::TagInt32List: Int32List(v.AsInt32List()); break;
    case TaggedValue::TagValueList:
        ListHeader(v.AsValueList().size());
        for (const auto& e : v.AsValueList()) Tagged(e);
        break;
    default: break;  // an empty value is its tag alone
    }
}

void QNPWriter::Header(const QNPHeaderRec& r) {
    Int32(r.NoOfCVar);
    Int32(r.NoOfRVar);
    Int32(r.SimplexDim);
}

void QNPWriter::ProjStatus(const ProjStatusRec& r) {
    Int32(r.FirstSimInitialized);
    Int32(r.ProjDefined);
    Int32(r.FirstSimEvaluated);
    Int32(r.FirstReflectionDone);
    // The width of each field is part of the format: ReEvPending, CVarChangeActive and
    // MixtureProject take 2 bytes and the other numbers 4, and the reader must use the same width
    // at the same place.
    Text(r.LastNumTrialNo);
    Int16(r.ReEvPending);
    Int32(r.ReEvIndex);
    Int32(r.MixFillCVarIndex);
    Int32(r.UserDefRestart);
    Int16(r.CVarChangeActive);
    Int16(r.MixtureProject);
    Int32(r.NoOfCVarSlots);
    Int32List(r.CVarInUse);
}

void QNPWriter::CurrTrialInfo(const CurrTrialInfoRec& r) {
    Int32(r.Charted);
    Int32(r.LastTrackNo);
    // A fixed-width label, not a counted text: it takes FixedText32::Length bytes whatever it
    // holds.
    Fixed32(r.LastTrialNo);
    Int32(r.Evaluated);
    Int32(r.NoTimesRetUpdate);
    Int32(r.RoundEvTrial);
    Int32(r.EvTrialType);
    Int32(r.RespFlagged);
}

void QNPWriter::BasicInfo(const BasicInfoRec& r) {
    Text(r.ProjTitle);
    Text(r.ProjDate);
    Text(r.ProjSupervisor);
    Text(r.ProjNotes);
}

void QNPWriter::CVar(const CVarRec& r) {
    Text(r.Name);
    Text(r.Unit);
    Real(r.StepSize);
    Real(r.RefValue);
    Int32(r.Decimals);
    Int32(r.Mixture);
    Int32(r.MixFill);
}

void QNPWriter::RVar(const RVarRec& r) {
    Text(r.Name);
    Text(r.Unit);
    Real(r.Reserved);
    Real(r.Influence);
    Int32(r.Objective);
    Real(r.MFunction);
    Real(r.LowLimit);
    Real(r.HighLimit);
    Real(r.TargetValue);
}

void QNPWriter::Algo(const AlgoRec& r) {
    Int32(r.FirstSimplexType);
    Int32(r.SimplexMethod);
    Int32(r.ReEvOn);
    Int32(r.ReEvSetting);
    Real(r.RCoeff);
    Real(r.CposCoeff);
    Real(r.CnegCoeff);
    Real(r.ECoeff);
}

void QNPWriter::MdiWinInfo(const MdiWinInfoRec& r) {
    Text(r.ProjCaption);
    Int32(r.NextChartFileNo);
    Int32(r.NoOfDbaseWin);
    Int32(r.NoOfChartWin);
    Int32(r.NoOfCurrTrialWin);
    Int32(r.DbaseWinCaptionNo);
    Int32(r.ChartWinCaptionNo);
    Int32(r.CurrTrialWinCaptionNo);
    Int32(r.NextDbaseWinIndex);
    Int32(r.NextChartWinIndex);
    Int32(r.NextCurrTrialWinIndex);
    TextList(r.DbaseWinCaption);
    TextList(r.ChartWinCaption);
    TextList(r.CurrTrialWinCaption);
}

void QNPWriter::Chart(const ChartRec& r) {
    Int32(r.ChartType);
    Int32(r.YKind);
    Int32(r.XKind);
    Int32(r.YIndex);
    Int32(r.XIndex);
    Text(r.ChartFileName);
    // The one tagged value in the file; the reader limits how deeply its lists may nest.
    Tagged(r.SelCols);
}

void QNPWriter::Comment(const CommentRec& r) {
    Int32(r.TrackNo);
    Text(r.CommentText);
}

void QNPWriter::Trial(const TrialRec& r) {
    Int32(r.Evaluated);
    Int32(r.InSimplex);
    Int32(r.Charted);
    Int32(r.Impossible);
    Int32(r.TrackNo);
    Int32(r.CommentIndex);
    Fixed32(r.TrialNo);
    Int32(r.TrialType);
    Int32(r.TimesRet);
    Real(r.UsedMemb);
    Real(r.CurrMemb);
    // Three counted lists end each trial, so a trial's size in the file depends on how many values
    // it holds.
    Int32List(r.CVarStatus);
    RealList(r.CVarVal);
    RealList(r.RVarVal);
}

void QNPWriter::ReEvInfo(const ReEvInfoRec& r) {
    Text(r.ReEvTrialNo);
    Int32(r.NoOfReEvFound);
    Int32(r.ReEvTrialsBack);
    Int32List(r.ReEvFoundTrackNo);
}

void QNPWriter::MCStatus(const MCStatusRec& r) {
    // The reader requires exactly NoOfMenuSlots or NoOfToolbarSlots entries in these lists, so
    // lists of any other length write a file that will not read back.
    Int32List(r.MenuStateWanted);
    Int32List(r.ToolbarStateWanted);
    Int32List(r.MenuStateApplied);
    Int32List(r.ToolbarStateApplied);
}

namespace {

// Elements 0 .. highest of a list, after the highest index.
template <class T, class F>
void WriteItemList(QNPWriter& w, const DynList<T>& list, int32_t highest, F&& one) {
    // The highest index, not a count, comes first, and list[i] is read for every i up to it, so
    // the list must hold at least highest + 1 elements. Example: highest 2 writes 2, then records
    // 0, 1 and 2.
    w.Int32(highest);
    for (int32_t i = 0; i <= highest; ++i) {
        one(list[i]);
        w.EndRecord();
    }
}

void CheckText(std::string_view utf8) {
    // Converts as Text would and throws the same exception, but writes nothing.
    const std::string s = Cp1252Of(utf8);
    if (s.size() > QNPMaxTextBytes) throw QNPTextTooLong(utf8, s.size());
}

}  // namespace

namespace {

// Items 1 to 16 from any source that names its variables as the engine does
// (the engine itself, or a staging copy).
template <class Src>
void WriteItems(QNPWriter& w, const Src& e, const QNPStagingRec& lens) {
    // The header and every list's highest index come from `lens`, while the elements come from
    // `e`. This order is the file's order, and DecodeProjectFile reads it back item by item.
    w.Header(lens.Header);
    w.ProjStatus(e.ProjStatus);
    w.CurrTrialInfo(e.CurrTrialInfo);
    w.BasicInfo(e.BasicInfo);
    WriteItemList(w, e.CVarInfoList, lens.CVarInfoListLen, [&](const CVarRec& r) { w.CVar(r); });
    WriteItemList(w, e.RVarInfoList, lens.RVarInfoListLen, [&](const RVarRec& r) { w.RVar(r); });
    w.Algo(e.AlgoInfo);
    w.MdiWinInfo(e.MdiWinInfo);
    WriteItemList(w, e.ChartInfoList, lens.ChartInfoListLen, [&](const ChartRec& r) { w.Chart(r); });
    // The comment count is stored apart from the comment list's highest index, each as given.
    w.Int32(e.NoOfComments);
    WriteItemList(w, e.CommentList, lens.CommentListLen, [&](const CommentRec& r) { w.Comment(r); });
    WriteItemList(w, e.CurrSimList, lens.CurrSimListLen, [&](const TrialRec& r) { w.Trial(r); });
    // Six single trials with no count before them, always in this order.
    for (const TrialRec* t : {&e.RTrial, &e.CwTrial, &e.CrTrial, &e.ETrial, &e.EvTrial, &e.ReEvTrial}) w.Trial(*t);
    w.ReEvInfo(e.ReEvInfo);
    w.MCStatus(e.MCStatus);
    WriteItemList(w, e.MainDbaseList, lens.MainDbaseListLen, [&](const TrialRec& r) { w.Trial(r); });
}

template <class Src>
std::string EncodeItems(const Src& e, const QNPStagingRec& lens) {
    QNPWriter w;
    // A first guess at the size, so that most files need one allocation: 4096 bytes plus, for each
    // trial in the database, 86 bytes, 12 per element of CVarVal and 8 per element of RVarVal.
    // Example: a trial with 3 and 2 values adds 86 + 36 + 16 = 138 bytes.
    size_t guess = 4096;
    for (const TrialRec& t : e.MainDbaseList) guess += 86 + 12 * t.CVarVal.size() + 8 * t.RVarVal.size();
    w.Bytes.reserve(guess);
    WriteItems(w, e, lens);
    // Moved out so the built buffer is returned without copying.
    return std::move(w.Bytes);
}

}  // namespace

std::string EncodeProjectFile(const EngineState& e, const QNPStagingRec& lens) { return EncodeItems(e, lens); }

// A staging record supplies both the elements and their lengths, so it is written back in the
// shape in which it was decoded.
std::string EncodeStaging(const QNPStagingRec& s) { return EncodeItems(s, s); }

void StreamProjectFile(const EngineState& e, const QNPStagingRec& lens,
                       const std::function<void(std::string_view)>& sink) {
    QNPWriter w;
    w.Sink = sink;
    w.Bytes.reserve(QNPWriter::ChunkBytes + 2 * QNPMaxTextBytes);  // a chunk and the record that ends it
    WriteItems(w, e, lens);
    // Hands over whatever remains in Bytes after the last record.
    w.Flush();
}

void CheckProjectTexts(const EngineState& e) {
    // Runs over the texts listed here in turn and stops at the first one that Text would refuse.
    CheckText(e.ProjStatus.LastNumTrialNo);
    for (const std::string* s : {&e.BasicInfo.ProjTitle, &e.BasicInfo.ProjDate, &e.BasicInfo.ProjSupervisor,
                                 &e.BasicInfo.ProjNotes, &e.MdiWinInfo.ProjCaption, &e.ReEvInfo.ReEvTrialNo})
        CheckText(*s);
    for (const CVarRec& c : e.CVarInfoList) {
        CheckText(c.Name);
        CheckText(c.Unit);
    }
    for (const RVarRec& r : e.RVarInfoList) {
        CheckText(r.Name);
        CheckText(r.Unit);
    }
    for (const auto* list : {&e.MdiWinInfo.DbaseWinCaption, &e.MdiWinInfo.ChartWinCaption,
                             &e.MdiWinInfo.CurrTrialWinCaption})
        for (const std::string& s : *list) CheckText(s);
    for (const CommentRec& c : e.CommentList) CheckText(c.CommentText);
}

// --- reading ---------------------------------------------------------------

QNPReader::QNPReader(const char* data, size_t size)
    : n_(size),
      begin_(reinterpret_cast<const unsigned char*>(data)),
      cur_(begin_),
      end_(begin_ + size) {}

// Bytes come from `fill` in reads of about `chunk`; a chunk of 0 is taken as 1 so that a refill
// always asks for some bytes.
QNPReader::QNPReader(size_t size, Fill fill, size_t chunk)
    : n_(size), fill_(std::move(fill)), chunk_(std::max<size_t>(chunk, 1)) {}

void QNPReader::Fail(const std::string& what) const {
    // Every format error names the item being read, set by DecodeProjectFile, and the byte offset
    // where reading stands.
    throw QNPFormatError(what + " (in the " + Item + ", at byte " + std::to_string(Pos()) + ")");
}

const unsigned char* QNPReader::Refill(size_t k) {
    // Asking for more than the file has left fails at once, before any read; without a fill
    // callback there is nothing to read from.
    if (k > Left() || !fill_) Fail("the file ends too early");
    // Keep the bytes not yet taken, then read on up to a full buffer.
    const size_t kept = static_cast<size_t>(end_ - cur_);
    // Reads at least a chunk, or more when a single value is larger, but never past the file's
    // end. Example: chunk 4096, k 10000 and 50000 left give 10000; k 8 with 3000 left gives 3000.
    const size_t want = std::min(std::max(chunk_, k), Left());
    // The buffer only grows; the kept bytes move to its start so that the new bytes follow them
    // contiguously.
    if (buf_.size() < want) {
        std::vector<unsigned char> bigger(want);
        if (kept) std::memcpy(bigger.data(), cur_, kept);
        buf_.swap(bigger);
    } else if (kept) {
        std::memmove(buf_.data(), cur_, kept);
    }
    // Pos() is taken while the old pointers still stand, so it is the offset of the first kept
    // byte, which is where the buffer now begins.
    base_ = Pos();
    const size_t got = fill_(reinterpret_cast<char*>(buf_.data() + kept), want - kept);
    begin_ = buf_.data();
    cur_ = begin_;
    // A fill that reports more than it was asked for is held to what was asked.
    end_ = begin_ + kept + std::min(got, want - kept);
    // A short read leaves fewer than k bytes, which means the file ended early.
    if (k > static_cast<size_t>(end_ - cur_)) Fail("the file ends too early");
    cur_ += k;
    // The k bytes start at the beginning of the buffer, where the kept bytes were moved, so begin_
    // is what the caller takes.
    return begin_;
}

int16_t QNPReader::Int16() {
    // Assembled from bytes, low byte first, so the host's byte order does not matter.
    const unsigned char* b = Take(2);
    return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
}

int32_t QNPReader::Int32() {
    const unsigned char* b = Take(4);
    const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(u);
}

double QNPReader::Real() {
    const unsigned char* b = Take(8);
    uint64_t u = 0;
    // Bytes are taken from the highest down, so b[0] ends up as the lowest byte.
    for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
    double v;
    std::memcpy(&v, &u, 8);
    // The offset reported is that of the number's first byte, since Pos() has already moved past
    // its eight bytes.
    CheckFinite(v, Pos() - 8);
    return v;
}

// The program computes only with finite numbers; every marker of a missing
// value (UndefinedValue, -1.0) is finite too.
void QNPReader::CheckFinite(double v, size_t at) const {
    if (std::isfinite(v)) return;
    throw QNPFormatError(std::string("a number is ") + (std::isnan(v) ? "not a number (NaN)" : "infinite") +
                         " (in the " + Item + ", at byte " + std::to_string(at) + ")");
}

std::string QNPReader::Text() {
    // The length is taken as unsigned, so 0xFFFF means 65535 bytes, not -1.
    const size_t len = static_cast<uint16_t>(Int16());
    const std::string_view bytes(reinterpret_cast<const char*>(Take(len)), len);
    if (IsAscii(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

FixedText32 QNPReader::Fixed32() {
    const std::string_view bytes(reinterpret_cast<const char*>(Take(FixedText32::Length)), FixedText32::Length);
    if (IsAscii(bytes)) return FixedText32(bytes);  // the usual label is its own UTF-8
    return FixedText32(Cp1252ToUtf8(bytes));
}

size_t QNPReader::ListHeader(size_t minElem) {
    // Accepts only what the writer produces: 0 dimensions for an empty list, otherwise exactly one
    // dimension with lower bound 0.
    const int16_t dims = Int16();
    if (dims == 0) return 0;
    if (dims != 1) Fail("a list has " + std::to_string(dims) + " dimensions");
    const int32_t count = Int32();
    const int32_t lower = Int32();
    if (count < 0) Fail("a list has a negative element count");
    if (lower != 0) Fail("a list starts at index " + std::to_string(lower));
    // Each element takes at least minElem bytes, so a count whose elements cannot fit in the bytes
    // left is refused before any allocation. The product is computed in 64 bits, so a count near
    // 2^31 cannot overflow. Example: 1,000,000 doubles need 8,000,000 bytes left.
    if (static_cast<uint64_t>(count) * minElem > Left())
        Fail("a list of " + std::to_string(count) + " elements does not fit in the file");
    return static_cast<size_t>(count);
}

DynList<int32_t> QNPReader::Int32List() {
    DynList<int32_t> v(ListHeader(4));
    if constexpr (kLittleEndian) {
        // The list is already sized from the header, and its bytes are copied in one block; an
        // empty list skips Take.
        if (!v.empty()) std::memcpy(v.data(), Take(4 * v.size()), 4 * v.size());
        return v;
    }
    for (auto& x : v) x = Int32();
    return v;
}

DynList<double> QNPReader::RealList() {
    DynList<double> v(ListHeader(8));
    if constexpr (kLittleEndian) {
        if (v.empty()) return v;
        const size_t at = Pos();
        std::memcpy(v.data(), Take(8 * v.size()), 8 * v.size());
        // Finiteness is checked after the block copy, and the first bad value is reported at its
        // own offset: the third element at at + 16.
        const auto bad = std::find_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); });
        if (bad != v.end()) CheckFinite(*bad, at + 8 * static_cast<size_t>(bad - v.begin()));
        return v;
    }
    for (auto& x : v) x = Real();
    return v;
}

DynList<std::string> QNPReader::TextList() {
    DynList<std::string> v;
    const size_t count = ListHeader(2);
    // The count does not tell how long the texts are, so nothing is reserved ahead and the list
    // grows as each text is read.
    GrowAsRead(v, count, 0, [&] { return Text(); });
    return v;
}

TaggedValue QNPReader::Tagged(int depth) {
    const int16_t tag = Int16();
    switch (tag) {
    case TaggedValue::TagEmpty: return TaggedValue();
    case TaggedValue::TagInt16: return TaggedValue::Int16(Int16());
    case TaggedValue::TagInt32List: {
        DynList<int32_t> v = Int32List();
        return TaggedValue::Int32List(std::move(v));
    }
    case TaggedValue::TagValueList: {
        // Each nested value list adds one level; at kMaxTagDepth the read fails instead of
        // recursing further.
        if (depth >= kMaxTagDepth) Fail("tagged lists are nested too deeply");
        std::vector<TaggedValue> v;
        const size_t count = ListHeader(2);
        GrowAsRead(v, count, 0, [&] { return Tagged(depth + 1); });
        return TaggedValue::ValueList(std::move(v));
    }
    // Fail throws, so an unknown tag returns no value.
    default: Fail("a value has the unknown type tag " + std::to_string(tag));
    }
}

int32_t QNPReader::HighestIndex(size_t minRec) {
    const int32_t h = Int32();
    // The count is h + 1, computed in 64 bits so that h = INT32_MAX cannot overflow; each record
    // takes at least minRec bytes.
    if (h < 0) Fail("a list has the negative highest index " + std::to_string(h));
    if ((static_cast<uint64_t>(h) + 1) * minRec > Left())
        Fail("a list of " + std::to_string(static_cast<int64_t>(h) + 1) + " records does not fit in the file");
    return h;
}

QNPHeaderRec QNPReader::Header() {
    QNPHeaderRec r;
    r.NoOfCVar = Int32();
    r.NoOfRVar = Int32();
    r.SimplexDim = Int32();
    return r;
}

ProjStatusRec QNPReader::ProjStatus() {
    ProjStatusRec r;
    r.FirstSimInitialized = Int32();
    r.ProjDefined = Int32();
    r.FirstSimEvaluated = Int32();
    r.FirstReflectionDone = Int32();
    r.LastNumTrialNo = Text();
    r.ReEvPending = Int16();
    r.ReEvIndex = Int32();
    r.MixFillCVarIndex = Int32();
    r.UserDefRestart = Int32();
    r.CVarChangeActive = Int16();
    r.MixtureProject = Int16();
    r.NoOfCVarSlots = Int32();
    r.CVarInUse = Int32List();
    return r;
}

CurrTrialInfoRec QNPReader::CurrTrialInfo() {
    CurrTrialInfoRec r;
    r.Charted = Int32();
    r.LastTrackNo = Int32();
    r.LastTrialNo = Fixed32();
    r.Evaluated = Int32();
    r.NoTimesRetUpdate = Int32();
    r.RoundEvTrial = Int32();
    r.EvTrialType = Int32();
    r.RespFlagged = Int32();
    return r;
}

BasicInfoRec QNPReader::BasicInfo() {
    BasicInfoRec r;
    r.ProjTitle = Text();
    r.ProjDate = Text();
    r.ProjSupervisor = Text();
    r.ProjNotes = Text();
    return r;
}

CVarRec QNPReader::CVar() {
    CVarRec r;
    r.Name = Text();
    r.Unit = Text();
    r.StepSize = Real();
    r.RefValue = Real();
    r.Decimals = Int32();
    r.Mixture = Int32();
    r.MixFill = Int32();
    return r;
}

RVarRec QNPReader::RVar() {
    RVarRec r;
    r.Name = Text();
    r.Unit = Text();
    r.Reserved = Real();
    r.Influence = Real();
    r.Objective = Int32();
    r.MFunction = Real();
    r.LowLimit = Real();
    r.HighLimit = Real();
    r.TargetValue = Real();
    return r;
}

AlgoRec QNPReader::Algo() {
    AlgoRec r;
    r.FirstSimplexType = Int32();
    r.SimplexMethod = Int32();
    r.ReEvOn = Int32();
    r.ReEvSetting = Int32();
    r.RCoeff = Real();
    r.CposCoeff = Real();
    r.CnegCoeff = Real();
    r.ECoeff = Real();
    return r;
}

MdiWinInfoRec QNPReader::MdiWinInfo() {
    MdiWinInfoRec r;
    r.ProjCaption = Text();
    r.NextChartFileNo = Int32();
    r.NoOfDbaseWin = Int32();
    r.NoOfChartWin = Int32();
    r.NoOfCurrTrialWin = Int32();
    r.DbaseWinCaptionNo = Int32();
    r.ChartWinCaptionNo = Int32();
    r.CurrTrialWinCaptionNo = Int32();
    r.NextDbaseWinIndex = Int32();
    r.NextChartWinIndex = Int32();
    r.NextCurrTrialWinIndex = Int32();
    r.DbaseWinCaption = TextList();
    r.ChartWinCaption = TextList();
    r.CurrTrialWinCaption = TextList();
    return r;
}

ChartRec QNPReader::Chart() {
    ChartRec r;
    r.ChartType = Int32();
    r.YKind = Int32();
    r.XKind = Int32();
    r.YIndex = Int32();
    r.XIndex = Int32();
    r.ChartFileName = Text();
    r.SelCols = Tagged();
    return r;
}

CommentRec QNPReader::Comment() {
    CommentRec r;
    r.TrackNo = Int32();
    r.CommentText = Text();
    return r;
}

TrialRec QNPReader::Trial() {
    TrialRec r;
    r.Evaluated = Int32();
    r.InSimplex = Int32();
    r.Charted = Int32();
    r.Impossible = Int32();
    r.TrackNo = Int32();
    r.CommentIndex = Int32();
    r.TrialNo = Fixed32();
    r.TrialType = Int32();
    r.TimesRet = Int32();
    r.UsedMemb = Real();
    r.CurrMemb = Real();
    r.CVarStatus = Int32List();
    r.CVarVal = RealList();
    r.RVarVal = RealList();
    return r;
}

ReEvInfoRec QNPReader::ReEvInfo() {
    ReEvInfoRec r;
    r.ReEvTrialNo = Text();
    r.NoOfReEvFound = Int32();
    r.ReEvTrialsBack = Int32();
    r.ReEvFoundTrackNo = Int32List();
    return r;
}

MCStatusRec QNPReader::MCStatus() {
    MCStatusRec r;
    // Each list must have exactly the slot count the program uses; a file with more or fewer
    // entries is refused rather than adjusted.
    auto exact = [&](DynList<int32_t>& list, int32_t count, const char* name) {
        list = Int32List();
        if (list.Count() != count)
            Fail(std::string("the list ") + name + " has " + std::to_string(list.Count()) + " entries instead of " +
                 std::to_string(count));
    };
    exact(r.MenuStateWanted, MCStatusRec::NoOfMenuSlots, "MenuStateWanted");
    exact(r.ToolbarStateWanted, MCStatusRec::NoOfToolbarSlots, "ToolbarStateWanted");
    exact(r.MenuStateApplied, MCStatusRec::NoOfMenuSlots, "MenuStateApplied");
    exact(r.ToolbarStateApplied, MCStatusRec::NoOfToolbarSlots, "ToolbarStateApplied");
    return r;
}

namespace {

// Re-dimensions `list` to 0 .. h (read first) and fills it record by record.
template <class T, class F>
int32_t ReadItemList(QNPReader& r, DynList<T>& list, size_t minRec, F&& one) {
    // HighestIndex has already refused counts whose smallest records cannot fit, and the
    // reservation is further capped by the bytes left behind the index.
    const int32_t h = r.HighestIndex(minRec);
    GrowAsRead(list, static_cast<size_t>(h) + 1, r.Left(), one);
    return h;
}

}  // namespace

void DecodeProjectFile(const char* data, size_t size, QNPStagingRec& out) {
    // Reads from memory; the other overload takes a reader, which may draw its bytes through a
    // fill callback.
    QNPReader r(data, size);
    DecodeProjectFile(r, out);
}

void DecodeProjectFile(QNPReader& r, QNPStagingRec& out) {
    // Item is set before each part so that a format error names the part being read. The order
    // must match WriteItems exactly, because the file has no markers between items.
    r.Item = "header";
    out.Header = r.Header();
    r.Item = "phase flags";
    out.ProjStatus = r.ProjStatus();
    r.Item = "newest trial";
    out.CurrTrialInfo = r.CurrTrialInfo();
    r.Item = "project description";
    out.BasicInfo = r.BasicInfo();
    r.Item = "control variables";
    out.CVarInfoListLen = ReadItemList(r, out.CVarInfoList, QNPMinCVarRec, [&] { return r.CVar(); });
    r.Item = "response variables";
    out.RVarInfoListLen = ReadItemList(r, out.RVarInfoList, QNPMinRVarRec, [&] { return r.RVar(); });
    r.Item = "algorithm settings";
    out.AlgoInfo = r.Algo();
    r.Item = "window bookkeeping";
    out.MdiWinInfo = r.MdiWinInfo();
    r.Item = "chart definitions";
    out.ChartInfoListLen = ReadItemList(r, out.ChartInfoList, QNPMinChartRec, [&] { return r.Chart(); });
    r.Item = "comment count";
    out.NoOfComments = r.Int32();
    r.Item = "comments";
    out.CommentListLen = ReadItemList(r, out.CommentList, QNPMinCommentRec, [&] { return r.Comment(); });
    r.Item = "current simplex";
    out.CurrSimListLen = ReadItemList(r, out.CurrSimList, QNPMinTrialRec, [&] { return r.Trial(); });
    r.Item = "candidate and proposed trials";
    // The six trials carry no count and are read in the order WriteItems writes them.
    for (TrialRec* t : {&out.RTrial, &out.CwTrial, &out.CrTrial, &out.ETrial, &out.EvTrial, &out.ReEvTrial})
        *t = r.Trial();
    r.Item = "reevaluation state";
    out.ReEvInfo = r.ReEvInfo();
    r.Item = "menu states";
    out.MCStatus = r.MCStatus();
    r.Item = "trial database";
    out.MainDbaseListLen = ReadItemList(r, out.MainDbaseList, QNPMinTrialRec, [&] { return r.Trial(); });

    // Runs once every item has been read, on the whole staged project.
    CheckStagedProject(out);
}

}  // namespace quendrix
