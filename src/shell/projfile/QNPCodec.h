// The bytes of a project file (".qdp"): little-endian numbers, texts in
// Windows-1252 with a 16-bit length, fixed 32-character texts, lists with a
// dimension count, element count and lower bound, and tagged values.
//
// What a file read and a project saved must keep beyond the bytes (the
// domain of every field and the rules of a valid project) is QNPRules.h.
//
// Writing goes through one reused buffer that is handed on whenever it holds
// a chunk (or kept whole in memory, for tests).  Reading takes the bytes
// piece by piece from the file (or from memory) and never trusts them: every
// length, count, dimension, lower bound and tag is checked against the bytes
// left before anything is allocated, every number must be finite, and a bad
// file raises QNPFormatError.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "EngineState.h"
#include "modCounters.h"

namespace quendrix {

// The largest count a project file may hold where the program uses it as a
// size: the top of the counters that the program's commands raise.
inline constexpr int32_t QNPMaxCount = CounterTop;


// The first item of the file.
struct QNPHeaderRec {
    int32_t NoOfCVar = 0;
    int32_t NoOfRVar = 0;
    int32_t SimplexDim = 0;
    bool operator==(const QNPHeaderRec&) const = default;
};

// One variable for each stored item: what the last file read held (and, for
// the header and the six highest indices, what the last save wrote).  Opening
// moves the two trial lists on into the engine; the rest stays.
struct QNPStagingRec {
    QNPHeaderRec Header;
    ProjStatusRec ProjStatus;
    CurrTrialInfoRec CurrTrialInfo;
    BasicInfoRec BasicInfo;
    DynList<CVarRec> CVarInfoList;
    DynList<RVarRec> RVarInfoList;
    AlgoRec AlgoInfo;
    MdiWinInfoRec MdiWinInfo;
    DynList<ChartRec> ChartInfoList;
    int32_t NoOfComments = 0;
    DynList<CommentRec> CommentList;
    DynList<TrialRec> CurrSimList;
    TrialRec RTrial, CwTrial, CrTrial, ETrial, EvTrial, ReEvTrial;
    ReEvInfoRec ReEvInfo;
    MCStatusRec MCStatus;
    DynList<TrialRec> MainDbaseList;

    // Highest indices of items 5, 6, 9, 11, 12 and 16.
    int32_t CVarInfoListLen = 0;
    int32_t RVarInfoListLen = 0;
    int32_t ChartInfoListLen = 0;
    int32_t CommentListLen = 0;
    int32_t CurrSimListLen = 0;
    int32_t MainDbaseListLen = 0;
    bool operator==(const QNPStagingRec&) const = default;
};

// A file that is not a project file or is damaged; what() says what was wrong.
class QNPFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text too long for its 16-bit length; the save is refused.
class QNPTextTooLong : public std::runtime_error {
public:
    QNPTextTooLong(std::string_view utf8, size_t bytes);
    size_t Bytes;
    std::string Start;  // the text's first characters, to name it in the report
};

inline constexpr size_t QNPMaxTextBytes = 65535;

// --- writing ---------------------------------------------------------------
class QNPWriter {
public:
    std::string Bytes;
    // Where the bytes go while a file is written: unset, everything stays in
    // Bytes; set, Bytes is handed on and emptied at the end of each record
    // once it holds ChunkBytes (the sink raises its own error on a failure).
    std::function<void(std::string_view)> Sink;
    static constexpr size_t ChunkBytes = size_t{1} << 18;
    void EndRecord() {
        if (Sink && Bytes.size() >= ChunkBytes) Flush();
    }
    void Flush();

    void Int16(int16_t v);
    void Int32(int32_t v);
    void Real(double v);
    void Text(std::string_view utf8);      // 16-bit length, Windows-1252 bytes
    void Fixed32(const FixedText32& t);    // exactly 32 bytes
    void ListHeader(size_t count);         // d = 1, count, lower bound 0; d = 0 when count is 0
    void Int32List(const std::vector<int32_t>& v);
    void RealList(const std::vector<double>& v);
    void TextList(const std::vector<std::string>& v);
    void Tagged(const TaggedValue& v);

    void Header(const QNPHeaderRec& r);
    void ProjStatus(const ProjStatusRec& r);
    void CurrTrialInfo(const CurrTrialInfoRec& r);
    void BasicInfo(const BasicInfoRec& r);
    void CVar(const CVarRec& r);
    void RVar(const RVarRec& r);
    void Algo(const AlgoRec& r);
    void MdiWinInfo(const MdiWinInfoRec& r);
    void Chart(const ChartRec& r);
    void Comment(const CommentRec& r);
    void Trial(const TrialRec& r);
    void ReEvInfo(const ReEvInfoRec& r);
    void MCStatus(const MCStatusRec& r);
};

// The whole file: items 1 to 16 from the engine's variables, each of the six
// lists written as the highest index recorded in `lens`, then its elements.
// Raises QNPTextTooLong for a text over 65,535 bytes.
std::string EncodeProjectFile(const EngineState& e, const QNPStagingRec& lens);
// The same from a staging copy (what a file read gave).
std::string EncodeStaging(const QNPStagingRec& s);
// The bytes of EncodeProjectFile, handed to `sink` in chunks as they are
// encoded, so that the whole file is never held in memory.
void StreamProjectFile(const EngineState& e, const QNPStagingRec& lens,
                       const std::function<void(std::string_view)>& sink);

// Fails with QNPTextTooLong when a stored text of `e` (other than the chart
// file names, which the chart code sets during the save) is too long.
void CheckProjectTexts(const EngineState& e);

// --- reading ---------------------------------------------------------------
// Bytes read from a file at a time.
inline constexpr size_t QNPReadChunk = size_t{1} << 20;

class QNPReader {
public:
    // Reads `size` bytes held in memory.
    QNPReader(const char* data, size_t size);
    // Reads a file of `size` bytes piece by piece: `fill` puts up to `n` of
    // the next bytes at `to` and returns how many it put there (fewer only
    // when the file ended early; a read error it raises itself).  `chunk`
    // is how many bytes are asked for at a time.
    using Fill = std::function<size_t(char* to, size_t n)>;
    QNPReader(size_t size, Fill fill, size_t chunk = QNPReadChunk);

    size_t Left() const { return n_ - Pos(); }
    size_t Pos() const { return base_ + static_cast<size_t>(cur_ - begin_); }
    // Name of the item being read, for the report of a bad file.
    const char* Item = "header";

    int16_t Int16();
    int32_t Int32();
    double Real();
    std::string Text();
    FixedText32 Fixed32();
    // Reads a list header: returns the element count (0 for d = 0); refuses a
    // dimension count other than 0 or 1, a lower bound other than 0, a
    // negative count, and a count whose elements of at least `minElem` bytes
    // each cannot fit in the bytes left.
    size_t ListHeader(size_t minElem);
    DynList<int32_t> Int32List();
    DynList<double> RealList();
    DynList<std::string> TextList();
    TaggedValue Tagged(int depth = 0);
    // Reads a highest index h and checks that h + 1 records of at least
    // `minRec` bytes can follow.
    int32_t HighestIndex(size_t minRec);

    QNPHeaderRec Header();
    ProjStatusRec ProjStatus();
    CurrTrialInfoRec CurrTrialInfo();
    BasicInfoRec BasicInfo();
    CVarRec CVar();
    RVarRec RVar();
    AlgoRec Algo();
    MdiWinInfoRec MdiWinInfo();
    ChartRec Chart();
    CommentRec Comment();
    TrialRec Trial();
    ReEvInfoRec ReEvInfo();
    MCStatusRec MCStatus();

    [[noreturn]] void Fail(const std::string& what) const;

private:
    // Refuses a number that is infinite or NaN, read at byte `at`.
    void CheckFinite(double v, size_t at) const;
    const unsigned char* Take(size_t k) {
        if (k > static_cast<size_t>(end_ - cur_)) return Refill(k);
        const unsigned char* at = cur_;
        cur_ += k;
        return at;
    }
    const unsigned char* Refill(size_t k);
    size_t n_;                            // the file's size
    size_t base_ = 0;                     // file position of begin_
    const unsigned char* begin_ = nullptr;
    const unsigned char* cur_ = nullptr;
    const unsigned char* end_ = nullptr;  // end of the bytes at hand
    Fill fill_;
    size_t chunk_ = 0;
    std::vector<unsigned char> buf_;
};

// Smallest number of bytes each stored record can take (texts empty, lists
// without storage).  A control variable is 28 bytes of numbers and two
// 2-byte text lengths, a response 52 bytes of numbers and two lengths.
inline constexpr size_t QNPMinCVarRec = 28 + 2 * 2;
inline constexpr size_t QNPMinRVarRec = 52 + 2 * 2;
inline constexpr size_t QNPMinChartRec = 20 + 2 + 2;
inline constexpr size_t QNPMinCommentRec = 4 + 2;
inline constexpr size_t QNPMinTrialRec = 80 + 3 * 2;

// Reads items 1 to 16 into `out` and checks them with CheckStagedProject
// (QNPRules.h).  Bytes after item 16 are accepted and ignored.  Raises
// QNPFormatError on a bad file; `out` is then unspecified.
void DecodeProjectFile(const char* data, size_t size, QNPStagingRec& out);
// The same through a reader (a file read piece by piece).
void DecodeProjectFile(QNPReader& r, QNPStagingRec& out);

}  // namespace quendrix
