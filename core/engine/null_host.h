// A host that shows nothing, plays nothing and asks nobody: the base of the
// hosts that only need a few of the operations (benchmarks, the fuzzer).
#pragma once

#include "engine/host.h"

namespace zantera {

class NullHost : public Host {
public:
    void GameBegun() override {}
    void ShowOpeningScreen() override {}
    void ShowTitleScreen() override {}
    void ShowGameScreen() override {}
    void ShowStaffRollScreen() override {}
    void SetMessageText(const std::string&) override {}
    void SetCommandTitle(const std::string&, bool) override {}
    void EnableCommandList(bool) override {}
    void SetCommandRows(const std::vector<std::string>&) override {}
    void SetStaffRollText(const std::string&) override {}
    void LoadBackground(const std::string&) override {}
    void CreateSheet() override {}
    void LoadSheet(const std::string&) override {}
    void ShowSheetCell(int) override {}
    void ShowPortrait(int) override {}
    void ClearPortrait() override {}
    // Music that never ends: a loop would have nothing to do.
    bool MusicIsPlaying() override { return true; }
    void StopMusic() override {}
    void OpenMusic(const std::string&) override {}
    void PlayMusic() override {}
    void LoopMusic(bool) override {}
    void PlaySoundEffect(const std::string&) override {}
};

}  // namespace zantera
