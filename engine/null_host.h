// A host that shows nothing, plays nothing and asks nobody: the base of the
// hosts that only need a few of the operations (benchmarks, the fuzzer).
#pragma once

#include "engine/host.h"

namespace zantera {

class NullHost : public Host {
public:
    void SetTimer2Enabled(bool) override {}
    void SetPointer(int) override {}
    void RegisterClickCursor() override {}
    void HideTitlePicture() override {}
    void ShowStaffRollScreen() override {}
    void ShowGameScreen() override {}
    void SetMenuEntryVisible(MenuEntry, bool) override {}
    void SetMessageText(const std::string&) override {}
    void SetCommandTitle(const std::string&, bool) override {}
    void EnableCommandList(bool) override {}
    void SetCommandRows(const std::vector<std::string>&) override {}
    void LoadBackground(const std::string&) override {}
    void CreateSheet() override {}
    void LoadSheet(const std::string&) override {}
    void CopySheetCell(int, int) override {}
    void ShowPortrait(int) override {}
    // Music that never ends: the loop poll has nothing to do.
    bool MusicIsPlaying() override { return true; }
    void StopMusic() override {}
    void OpenMusic(const std::string&) override {}
    void PlayMusic() override {}
    void SetTimer1Enabled(bool) override {}
    void PlaySoundEffect(const std::string&) override {}
    void SetStaffRollText(const std::string&) override {}
    void WaitPage() override {}
    void ShowFinishMessage(const std::string&, const std::string&) override {}
    // The close box: no pick.
    std::optional<std::string> ChooseItem(const std::vector<std::string>&) override { return std::nullopt; }
};

}  // namespace zantera
