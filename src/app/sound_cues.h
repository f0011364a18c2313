// 播放音效: short named cues from the music folder, played without waiting; a new cue replaces
// the one still playing. Silent while muted, when the file is missing or when the machine has no
// sound output.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <filesystem>

class QSoundEffect;

namespace hd::app {

class SoundCues : public QObject {
    Q_OBJECT
  public:
    explicit SoundCues(std::filesystem::path appDir, QObject* parent = nullptr);

    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }
    void Play(const QString& name);

  signals:
    // A cue passed the mute and file checks and was handed to the sound output (if any).
    void played(const QString& name);

  private:
    std::filesystem::path appDir_;
    bool muted_ = false;
    bool haveOutput_ = false;
    QHash<QString, QSoundEffect*> effects_;
    QSoundEffect* current_ = nullptr;
};

}  // namespace hd::app
