// Fixed metrics for the print code: a page of known size in twips, surfaces
// whose characters are 100 twips wide (120 bold) and lines 240 twips high,
// and the error reports kept.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ChildWindowFixture.h"
#include "PlatformServices.h"
#include "PrinterService.h"
#include "modPrint.h"

namespace quendrix::test {

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineHost(&host);
        SetVariableStartValues();
        Plat.PrinterPageHook = [this] { return page; };
        Plat.TextSurfaceHook = [](bool) -> std::unique_ptr<TextSurface> { return std::make_unique<FixedTextSurface>(); };
        Prt = PrintFileState();
    }
    void TearDown() override {
        Plat.PrinterPageHook = nullptr;
        Plat.TextSurfaceHook = nullptr;
        Plat.PrintJobHook = nullptr;
        Plat.PrintDialogHook = nullptr;
        Prt = PrintFileState();
        SetEngineHost(nullptr);
    }
    // A surface set up like the printer.
    FixedTextSurface Surface() {
        FixedTextSurface s;
        SetupPicLikePrinter(s);
        return s;
    }
    // The stored text of record r, without its padding.
    static QString Txt(int32_t r) { return Prt.PrintFileRecs.at(r).Text.Stored(); }

    PrinterPage page{6000.0, 4800.0, QStringLiteral("Arial"), 10.0, Qt::black};
    KeepingHost host;
};

}  // namespace quendrix::test
