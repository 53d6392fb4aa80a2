// Fuzz target for the project-file reader (clang's libFuzzer; built and run
// by scripts/fuzz).  Any input must either be refused with QNPFormatError or
// decode into values that encode to a file which decodes and encodes to the
// very same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "QNPCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quendrix;
    QNPStagingRec first;
    try {
        DecodeProjectFile(reinterpret_cast<const char*>(data), size, first);
    } catch (const QNPFormatError&) {
        return 0;
    }
    const std::string once = EncodeStaging(first);
    QNPStagingRec second;
    DecodeProjectFile(once.data(), once.size(), second);  // a file we wrote must read back
    if (EncodeStaging(second) != once) {
        std::fprintf(stderr, "project file does not read back as written\n");
        std::abort();
    }
    return 0;
}
