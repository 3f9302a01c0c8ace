#pragma once
// The page's Web Audio graph behind WebAudio: one audio context, an effects bus and a music bus into its
// output, each play a buffer source through its own gain and stereo panner. Browsers start a page's audio
// suspended until the player touches it, so the first tap, click or key resumes it (unless the game is
// paused). For the page's tests, window.stonesprint.audio() reports the context's state and how many times
// each sound was started. Only the browser build has this file.

#include "engine/platform/web/web_audio.h"

namespace engine {

class BrowserAudioOutput : public WebAudioOutput {
public:
    BrowserAudioOutput();
    ~BrowserAudioOutput() override;
    BrowserAudioOutput(const BrowserAudioOutput&) = delete;
    BrowserAudioOutput& operator=(const BrowserAudioOutput&) = delete;

    bool IsAvailable() const override { return isOpen; }
    int32_t AddSound(const std::string& name, const std::vector<int16_t>& samples, int32_t channels,
                     int32_t sampleRate) override;
    int32_t StartVoice(int32_t sound, AudioBus bus, float gain, float pan, bool loops) override;
    void SetVoice(int32_t voice, float gain, float pan) override;
    void StopVoice(int32_t voice) override;
    void StopBus(AudioBus bus) override;
    void SetBusGain(AudioBus bus, float gain) override;
    void SetSuspended(bool isSuspended) override;

private:
    bool isOpen = false;
};

}  // namespace engine
