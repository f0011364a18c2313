/*
 * Plays named cues, making one QSoundEffect per name on first use and keeping it for later calls.
 * The last effect started is remembered so that the next, different cue can stop it.
 */
#include "app/sound_cues.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "store/file_names.h"
#include "store/program_folders.h"

namespace hd::app {

SoundCues::SoundCues(std::filesystem::path appDir, QObject* parent)
    : QObject(parent), appDir_(std::move(appDir)) {
    haveOutput_ = !QMediaDevices::audioOutputs().isEmpty();
}

void SoundCues::Play(const QString& name) {
    if (muted_) return;
    const std::filesystem::path file =
        ShippedFile(appDir_, std::string(files::kMusicFolder) + "/" + name.toStdString() + ".wav");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return;
    emit played(name);
    if (!haveOutput_) return;

    // A reference into the hash: looking up a new name inserts a null pointer, and the assignment
    // below fills that same entry.
    QSoundEffect*& effect = effects_[name];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    }
    if (current_ && current_ != effect) current_->stop();
    current_ = effect;
    effect->play();
}

}  // namespace hd::app
