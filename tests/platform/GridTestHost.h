// An engine host for the grid tests: the system's decimal separator is
// chosen by the test; beeps (the engine's and the platform's), message boxes
// and error reports are counted.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "EngineHost.h"
#include "PlatformServices.h"
#include "QxText.h"

namespace quendrix::test {

class GridTestHost : public EngineHost {
public:
    GridTestHost() : previous_(SetEngineHost(this)), previousBeep_(Plat.BeepHook) {
        Plat.BeepHook = [this] { ++Beeps; };
    }
    ~GridTestHost() override {
        Plat.BeepHook = previousBeep_;
        SetEngineHost(previous_);
    }
    GridTestHost(const GridTestHost&) = delete;
    GridTestHost& operator=(const GridTestHost&) = delete;

    char DecimalChar = '.';  // anything but "." and "," makes the format unusable
    int Beeps = 0;
    std::vector<int32_t> Messages;
    std::vector<std::string> Errors;

    std::string SystemFormatNumber(double x) override {
        std::string t = NumToText(x, '.');
        for (char& c : t)
            if (c == '.') c = DecimalChar;
        return t;
    }
    bool SystemParseNumber(const std::string& text, double& out) override {
        if (DecimalChar != '.' && DecimalChar != ',') return false;
        return TextToNum(text, DecimalChar, out);
    }
    char SystemDecimalChar() override { return DecimalChar; }
    void Beep() override { ++Beeps; }
    int32_t QuendrixMessage(int32_t code, const std::string&) override {
        Messages.push_back(code);
        return 1;
    }
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                   const std::string& description) override {
        Errors.push_back(procedure + "|" + std::to_string(number) + "|" + description);
    }

private:
    EngineHost* previous_;
    std::function<void()> previousBeep_;
};

}  // namespace quendrix::test
