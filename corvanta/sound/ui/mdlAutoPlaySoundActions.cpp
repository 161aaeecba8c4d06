// The sound panel's actions: playing with pause, seeking and stop; recording
// with pause and stop; attaching a sound from a file, the sound library, a CD
// or a drop; erasing. Each acts on ASHost and changes the state only through
// ASChangeMode or ASCheckForFile.

#include "mdlAutoPlaySound.h"

#include "AudioError.h"
#include "AudioFile.h"
#include "AudioLevelDisplay.h"
#include "AudioPlayer.h"
#include "AudioRecorder.h"
#include "FileChooser.h"
#include "FileSystem.h"
#include "LedDisplay.h"
#include "Prompt.h"
#include "SoundPanel.h"
#include "SoundPanelHost.h"
#include "SoundPanelRules.h"
#include "SoundSourceWindows.h"
#include "frmGraphics.h"
#include "mdlAudio.h"
#include "mdlAudioRecord.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoLookup.h"
#include "mdlRaredoSoundConversion.h"
#include "mdlSettings.h"

#include <QFile>
#include <QMenu>

#include <filesystem>

using namespace SoundPanelRules;

namespace {

// Null covers both a missing host and a host without a panel, so once a caller has a panel it can
// use ASHost without testing it again, as the timer procedures do.
SoundPanel* Panel()
{
    return mdlAutoPlaySound::ASHost ? mdlAutoPlaySound::ASHost->Panel() : nullptr;
}

// Failures that carry no error number of their own are logged under 5; audio failures pass the
// number from LastErrorNum instead.
void Report(const char* proc, const QString& what, qint32 number = 5)
{
    mdlRaredo::LogError(number, what, QString::fromLatin1(proc), QString(), false);
}

// Codes without a case get the general sentence, so callers can pass LastErrorNum on without
// looking at it first.
QString AudioErrorText(qint32 number)
{
    switch (number) {
    case cv::audio::kNoDevice:
        return QStringLiteral("The sound device could not be opened.");
    case cv::audio::kWriteFailed:
        return QStringLiteral("The sound file could not be written (is the disk full?).");
    case cv::audio::kNotOpen:
        return QStringLiteral("No sound file is open.");
    default:
        return QStringLiteral("The sound could not be handled.");
    }
}

// Writes the time text only when it changed: the ticks come many times a second.
void ShowTime(SoundPanel& panel, qint64 milliseconds)
{
    // The value is capped before it is narrowed to 32 bits, because a larger one could turn
    // negative. The cap of 2147483647 milliseconds is nearly 25 days.
    const QString text = mdlAudio::MillisecondsToTimeText(
        static_cast<qint32>(std::min<qint64>(milliseconds, 0x7FFFFFFF)), false);
    if (panel.ledASTime->Text() != text)
        panel.ledASTime->SetText(text);
}

// "Replace existing sound?" when a sound is attached; false when answered No.
bool MayReplace()
{
    // The file test comes first, so the question appears only when there is something to replace.
    // Any answer but 4 counts as consent.
    return !mdlKNVL::FileExists(mdlAutoPlaySound::ASSoundFile) || mdlRaredo::AskReplaceSound() != 4;
}

QWidget* HostWindow()
{
    return mdlAutoPlaySound::ASHost ? mdlAutoPlaySound::ASHost->Window() : nullptr;
}

// Moves a complete file over the narration's name in one step, so that the
// old narration stays until the new one takes its place.
bool ReplaceFile(const QString& from, const QString& to)
{
    const QString a = cv::fs::ResolvePath(from);
    const QString b = cv::fs::ResolvePath(to);
    if (a.isEmpty() || b.isEmpty())
        return false;
    // With the error_code form a failure comes back as false instead of an exception. A rename
    // replaces an existing file of the target name, but it does not work across file systems.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), error);
    // Listings read before the rename would still show the old names.
    if (!error)
        cv::fs::ForgetListings();
    return !error;
}

// Removes every file matching the pattern but the one named keep.
void RemoveOtherMatches(const QString& pattern, const QString& keep)
{
    // The folder part has to keep its closing "/": mid() cuts the name pattern off right behind
    // it, and the loop below joins folder and name without adding a separator. For "a/b/x.*" the
    // folder is "a/b/" and the name pattern "x.*".
    const QString folder = mdlKNVL::GetFolderPart(pattern);
    const cv::fs::Listing listing
        = cv::fs::List(folder, pattern.mid(folder.size()), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& entry : listing.entries) {
        // If x.ogg has just replaced x.wav, both match "x.*"; x.ogg is skipped here and x.wav is
        // deleted.
        if (entry.name == mdlKNVL::GetFileNamePart(keep))
            continue;
        mdlKNVL::ClearReadOnly(folder + entry.name);
        mdlKNVL::DeleteFiles(folder, entry.name);
    }
}

// Compares the files themselves, not their spelling, so two paths that lead to one file through a
// link are equal. An empty or missing path gives false, which lets callers pass an empty string
// for "nothing attached".
bool SameFile(const QString& a, const QString& b)
{
    const QString x = cv::fs::ResolvePath(a);
    const QString y = cv::fs::ResolvePath(b);
    if (x.isEmpty() || y.isEmpty())
        return false;
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(x).toStdString(), QFile::encodeName(y).toStdString(), error)
        && !error;
}

} // namespace

namespace mdlAutoPlaySound {

// --- Playing ----------------------------------------------------------------

void ASClickedPlay(bool resolve)
{
    if (!ASHost)
        return;
    // A second click on play while the sound runs changes nothing; it neither restarts nor queues
    // anything.
    if (ASHost->SoundMode == Playing || ASHost->SoundMode == PlayingPaused) {
        if (ASHost->SoundMode == PlayingPaused)
            ASClickedPause(); // play while paused resumes
        return;
    }
    SoundPanel* panel = Panel();
    cv::AudioFile* file = ASHost->AudioFile();
    cv::AudioPlayer* player = ASHost->AudioPlayer();
    if (!panel || !file || !player) {
        Report("ASClickedPlay", QStringLiteral("This window has no sound player."));
        return;
    }
    panel->pctASStatus->litWidth = 0;
    panel->pctASStatus->update();
    // A sound without samples is left open by the previous play, so the file may still be open
    // here although nothing is playing.
    if (file->status() > 0)
        file->CloseFile();
    file->OpenFile(resolve ? ASSoundFilePath() : ASSoundFile);
    if (file->LastErrorNum() < 0) {
        const qint32 error = file->LastErrorNum();
        if (error == cv::audio::kNotASound) {
            cv::ShowMessage(QStringLiteral("This file isn't in a valid sound format."), cv::PromptIcon::Exclamation);
            file->CloseFile();
        } else if (error == cv::audio::kCannotReadFile) {
            cv::ShowMessage(QStringLiteral("Sound file couldn't be found."), cv::PromptIcon::Exclamation);
        } else {
            Report("ASClickedPlay", AudioErrorText(error), error);
        }
        return;
    }
    // StartSamples is the place in the file from which the player's own count runs. The shown
    // position is the sum of the two, so a play from the beginning needs zero here.
    ASHost->StartSamples = 0;
    if (file->nSamples() == 0)
        return; // stays open until the next play closes it
    player->SetFormatArray(file->ArrayFrequency(), file->ArrayChannels());
    if (panel->audioVis)
        panel->audioVis->SetFormatArray(file->ArrayFrequency(), file->ArrayChannels());
    // The size of each block ASLoadPlayBuffer reads. It is worked out after SetFormatArray, since
    // a time can be turned into samples only at a known rate.
    ASHost->BufferSize = static_cast<int>(player->SecToSamples(200));
    // The mode is still unchanged at this point, so a device that won't start leaves the panel in
    // its former mode, with the file closed again.
    if (!player->StartDevice()) {
        file->CloseFile();
        return;
    }
    ASChangeMode(Playing);
    // Two blocks are queued, so that the second is already waiting when the first runs out.
    ASLoadPlayBuffer();
    ASLoadPlayBuffer();
}

void ASLoadPlayBuffer()
{
    if (!ASHost)
        return;
    cv::AudioFile* file = ASHost->AudioFile();
    cv::AudioPlayer* player = ASHost->AudioPlayer();
    if (!file || !player || file->status() != 1)
        return; // a request that comes after the end
    // Each call moves the file on by one block, so calling twice queues two consecutive blocks. At
    // the end of the file the block is empty and nothing is sent, which lets the queue run out.
    const cv::SampleArray block = file->readFile(ASHost->BufferSize);
    if (!block.isEmpty())
        player->SendArray(block);
}

void AS_AudioPlayer_Timer(qint64 samples)
{
    SoundPanel* panel = Panel();
    if (!panel)
        return;
    cv::AudioFile* file = ASHost->AudioFile();
    cv::AudioPlayer* player = ASHost->AudioPlayer();
    if (!file || !player)
        return;
    // The player counts from its last start or restart. After a seek to sample 44100, a count of
    // 22050 means position 66150.
    const qint64 position = samples + ASHost->StartSamples;
    // The result of SamplesToSec is taken as milliseconds here, despite its name.
    ShowTime(*panel, player->SamplesToSec(position));
    if (file->nSamples() > 0) {
        // Multiplying before dividing keeps the fraction, and position makes the product 64 bits
        // wide. A bar 200 wide at sample 66150 of 132300 is lit to 100. The test above keeps an
        // empty sound from dividing by zero.
        const int lit = static_cast<int>(panel->pctASStatus->width() * position / file->nSamples());
        // The bar is redrawn only when the lit part moves by a whole pixel, not at each tick.
        if (lit != panel->pctASStatus->litWidth) {
            panel->pctASStatus->litWidth = lit;
            panel->pctASStatus->update();
        }
    }
    if (panel->audioVis)
        panel->audioVis->SendArray(player->GetCurrentArray(qint64(file->ArrayChannels()) * 10024));
}

void ASClickOnBar(double x)
{
    SoundPanel* panel = Panel();
    if (!panel || ASHost->SoundMode != Playing)
        return; // no seek while paused
    cv::AudioFile* file = ASHost->AudioFile();
    cv::AudioPlayer* player = ASHost->AudioPlayer();
    const int width = panel->pctASStatus->width();
    // The width is a divisor below, and status 1 means the file is open for reading; without both
    // there is no place to seek to.
    if (!file || !player || width <= 0 || file->status() != 1) {
        Report("ASClickOnBar", QStringLiteral("No sound is playing."));
        return;
    }
    // The position is StartSamples plus the player's own count, so the player starts over before
    // StartSamples gets its new value.
    player->RestartDevice();
    // A click at 50 on a bar 200 wide, in a sound of 132300 samples, gives sample 33075. Clamping
    // keeps a click outside the bar at the start or the end.
    const qint64 target = static_cast<qint64>(std::clamp(x, 0.0, double(width)) * double(file->nSamples()) / width);
    // The base is the place SeekFile reports, not the one asked for, so that time and bar agree
    // with what is read next.
    ASHost->StartSamples = static_cast<int>(file->SeekFile(target));
    ASLoadPlayBuffer();
    ASLoadPlayBuffer();
}

void ASClickedPause()
{
    SoundPanel* panel = Panel();
    if (!panel)
        return;
    cv::AudioFile* file = ASHost->AudioFile();
    cv::AudioPlayer* player = ASHost->AudioPlayer();
    cv::AudioRecorder* recorder = ASHost->AudioRecord();
    // One procedure both pauses and resumes, for playing and for recording; the current mode
    // decides which. In the other modes a click does nothing.
    switch (ASHost->SoundMode) {
    case Playing:
        if (!player)
            break;
        ASChangeMode(PlayingPaused);
        // The count is taken before the device stops and is added, not assigned, because the
        // player may have been paused or moved before: a base of 44100 and a count of 22050 give
        // 66150 as the place to resume.
        ASHost->StartSamples += static_cast<int>(player->nSamplesCurrent());
        player->StopDevice();
        if (panel->audioVis)
            panel->audioVis->SendArray({});
        break;
    case PlayingPaused:
        if (!player || !file)
            break;
        ASChangeMode(Playing);
        if (!player->StartDevice()) {
            Report("ASClickedPause", AudioErrorText(player->LastErrorNum()), player->LastErrorNum());
            break;
        }
        // The file has been read ahead of what was heard, by the blocks that were still queued.
        // Without seeking back, the resumed sound would skip them.
        file->SeekFile(ASHost->StartSamples);
        // The stopped player dropped its queue: give it the blocks from the
        // paused place, as at a start.
        ASLoadPlayBuffer();
        ASLoadPlayBuffer();
        break;
    case Recording:
        if (!recorder)
            break;
        ASChangeMode(RecordingPaused);
        // The recorder's count is added to the base so that the time shown after resuming
        // continues instead of starting again at zero.
        ASHost->StartSamples += static_cast<int>(recorder->nSamplesCurrent());
        recorder->StopDevice(); // the part block comes in and is written; the file stays open
        break;
    case RecordingPaused:
        if (!recorder)
            break;
        // The device starts before the mode changes, so a failure leaves the recording paused with
        // its file open, and resuming can be tried again.
        if (!recorder->StartDevice()) {
            Report("ASClickedPause", AudioErrorText(recorder->LastErrorNum()), recorder->LastErrorNum());
            break;
        }
        ASChangeMode(Recording);
        break;
    default:
        break;
    }
}

void AS_AudioPlayer_EndPlay()
{
    if (!ASHost)
        return;
    // The device stops before the file is closed. ASStop ends a play through here too, so a play
    // that is paused comes this way as well.
    if (cv::AudioPlayer* player = ASHost->AudioPlayer())
        player->StopDevice();
    if (cv::AudioFile* file = ASHost->AudioFile())
        file->CloseFile();
    if (SoundPanel* panel = Panel(); panel && panel->audioVis)
        panel->audioVis->SendArray({});
    ASChangeMode(Stopped);
}

void ASStop()
{
    if (!ASHost)
        return;
    // Without a running or paused sound this does nothing, so callers can use it without checking
    // the mode first.
    switch (ASHost->SoundMode) {
    case Playing:
    case PlayingPaused:
        AS_AudioPlayer_EndPlay();
        break;
    case Recording:
    case RecordingPaused:
        ASStopRecord();
        break;
    default:
        break;
    }
}

// --- Recording --------------------------------------------------------------

bool ASMakeSoundFolder()
{
    // Without a folder there is no place for a recording, and the caller gives up.
    if (ASSoundFolder.isEmpty())
        return false;
    if (mdlKNVL::FolderExists(ASSoundFolder))
        return true;
    return cv::fs::MakeFolder(ASSoundFolder).ok;
}

void ASClickedRecord()
{
    if (!ASHost)
        return;
    // Resuming continues the same file, so neither the folder nor the question about replacing is
    // needed.
    if (ASHost->SoundMode == RecordingPaused) {
        ASClickedPause();
        return;
    }
    if (!ASMakeSoundFolder())
        return;
    // The question belongs here because ASBeginRecord does not ask; it removes the old narration
    // straight away.
    if (!MayReplace())
        return;
    ASBeginRecord();
}

void ASBeginRecord()
{
    if (!ASHost)
        return;
    // The menu's record entry is at hand while a recording runs: that
    // recording is finished and closed before the new one replaces it.
    ASStop();
    // Repeated here because a recording can begin without passing through ASClickedRecord.
    if (!ASMakeSoundFolder())
        return;
    // This test and the next come before the old narration is removed, so a computer that cannot
    // record keeps it.
    if (!mdlAudioRecord::RecordingPossible) {
        cv::ShowMessage(QStringLiteral("No recording device found."), cv::PromptIcon::Exclamation);
        return;
    }
    cv::AudioFile* file = ASHost->AudioFile();
    cv::AudioRecorder* recorder = ASHost->AudioRecord();
    if (!file || !recorder) {
        Report("ASBeginRecord", QStringLiteral("This window cannot record."));
        return;
    }
    ASHost->StartSamples = 0;
    if (!FirstMatch(ASSoundFile).isEmpty()) {
        const QString old = ASSoundFilePath();
        mdlKNVL::ClearReadOnly(old);
        // If the old file can't be removed, recording ends here, before a new file is created
        // beside it.
        const cv::fs::Result removed = cv::fs::RemoveFile(old);
        if (!removed.ok) {
            Report("ASBeginRecord", removed.message, removed.errorNumber);
            return;
        }
    }
    QString extension;
    // Format 1 records WAV and any other value records Ogg Vorbis, both at 22050 with 2 channels.
    // The extension is chosen together with the format so that name and content agree.
    if (Preferences.AudioRecordingFormat == 1) {
        file->SetFormatPCM(22050, 2);
        extension = QStringLiteral(".wav");
    } else {
        file->SetFormatOggVorbis(22050, 2);
        extension = QStringLiteral(".ogg");
    }
    const QString newFile = NarrationFile(ASSoundFile, extension);
    if (!file->CreateFile(newFile) || file->LastErrorNum() < 0) {
        // Said, not silent: the old narration is gone already.
        Report("ASBeginRecord", AudioErrorText(file->LastErrorNum()), file->LastErrorNum());
        ASCheckForFile(false, QString());
        return;
    }
    // The recorder takes its format from the file, so the blocks it delivers can be written as
    // they come. The buffer size follows because it depends on the rate.
    recorder->SetFormatArray(file->ArrayFrequency(), file->ArrayChannels());
    recorder->SetBufferSize(recorder->SecToSamples(1000));
    if (!recorder->StartDevice()) {
        file->CloseFile();
        cv::fs::RemoveFile(newFile); // an empty file is no narration
        ASCheckForFile(false, QString());
        return;
    }
    // Set last, so the panel shows a recording only when both file and device are ready.
    ASChangeMode(Recording);
}

void AS_AudioRecord_Timer(qint64 samples)
{
    SoundPanel* panel = Panel();
    cv::AudioRecorder* recorder = ASHost ? ASHost->AudioRecord() : nullptr;
    if (!panel || !recorder)
        return;
    ShowTime(*panel, recorder->SamplesToSec(samples + ASHost->StartSamples));
}

void AS_AudioRecord_EndArrayRecord()
{
    cv::AudioFile* file = ASHost ? ASHost->AudioFile() : nullptr;
    cv::AudioRecorder* recorder = ASHost ? ASHost->AudioRecord() : nullptr;
    // Status 2 means the file is open for writing. A block that arrives after the file was closed
    // is dropped.
    if (!file || !recorder || file->status() != 2)
        return;
    if (!file->WriteFile(recorder->ReceiveArray()))
        Report("AS_AudioRecord_EndArrayRecord", AudioErrorText(file->LastErrorNum()), file->LastErrorNum());
}

void ASStopRecord()
{
    if (!ASHost)
        return;
    if (cv::AudioRecorder* recorder = ASHost->AudioRecord())
        recorder->StopDevice(); // the last part block is written here
    // The status test leaves a file that is not being written alone, such as when creating it had
    // failed.
    if (cv::AudioFile* file = ASHost->AudioFile(); file && file->status() == 2) {
        if (!file->CloseFile())
            Report("ASStopRecord", AudioErrorText(file->LastErrorNum()), file->LastErrorNum());
    }
    // Only after the file is closed is the narration complete on disk, so the check and the notice
    // to the host come last.
    ASCheckForFile(false, QString());
    ASNotifyHostChanged();
}

// --- Attaching and erasing --------------------------------------------------

void ASUseSoundFile(const QString& path)
{
    if (!ASHost)
        return;
    // A running recording is closed first, so that it counts as the current sound in the
    // comparison below.
    ASStop();
    if (!mdlAudio::IsValidSoundFile(path)) {
        cv::ShowMessage(QStringLiteral("Only valid sound files can be used."), cv::PromptIcon::Exclamation,
            QStringLiteral("Not valid"));
        return;
    }
    const QString current = FirstMatch(ASSoundFile).isEmpty() ? QString() : ASSoundFilePath();
    // Without this test the attached sound would be copied and converted once more just to replace
    // itself.
    if (SameFile(path, current))
        return; // the sound already attached
    const QString soundsFolder = mdlKNVL::GetFolderPart(ASSoundFile);
    // The result isn't looked at here: if the folder can't be made, the copy below fails and its
    // message tells the user.
    if (!mdlKNVL::FolderExists(soundsFolder))
        cv::fs::MakeFolders(soundsFolder);

    // The copy goes to a name the pattern does not match; it is converted
    // there and only a complete result replaces the old narration.
    const QString extension = ChosenExtension(path);
    const QString copy = AttachCopyName(ASSoundFile, extension);
    // A copy left behind by an earlier attempt would be in the way.
    if (cv::fs::Stat(copy).kind != cv::fs::Kind::Missing)
        cv::fs::RemoveFile(copy);
    if (!mdlRaredo::CopyFileWithRetry(path, copy) || !cv::fs::IsFile(copy)) {
        cv::fs::RemoveFile(copy);
        cv::ShowMessage(QStringLiteral("The sound couldn't be copied into the project, so the sound stays as it was."),
            cv::PromptIcon::Exclamation);
        ASCheckForFile(false, QString());
        return;
    }
    // Stays the copy itself when no conversion is needed; otherwise it becomes the path the
    // conversion returns.
    QString ready = copy;
    switch (ConversionFor(Preferences.AudioRecordingFormat, path)) {
    case Conversion::ToOgg:
        ready = mdlRaredo::ConvertToOGG(copy, true);
        break;
    case Conversion::ToWav:
        ready = mdlRaredo::ConvertToWAV(copy, true);
        break;
    case Conversion::None:
        break;
    }
    // The comparison protects an unconverted copy, which is still needed as the result. After a
    // failed conversion ready is "none", so the copy is removed here too.
    if (cv::fs::Stat(copy).kind != cv::fs::Kind::Missing && ready != copy)
        cv::fs::RemoveFile(copy); // what the conversion left of the copy
    if (ready == QLatin1String("none") || !cv::fs::IsFile(ready)) {
        // The conversion said why; the old narration stays.
        ASCheckForFile(false, QString());
        return;
    }
    // The extension comes from the finished file, not from the chosen one: a sound converted to
    // Ogg gets the Ogg extension whatever it was before.
    const QString target = NarrationFile(ASSoundFile, ChosenExtension(ready));
    if (!ReplaceFile(ready, target)) {
        cv::fs::RemoveFile(ready);
        cv::ShowMessage(QStringLiteral("The sound couldn't be put in place of the old one, so the sound stays as it was."),
            cv::PromptIcon::Exclamation);
        ASCheckForFile(false, QString());
        return;
    }
    // An old narration with another extension was not overwritten by the rename and still matches
    // the pattern. It is removed only now that the new one is in place.
    RemoveOtherMatches(ASSoundFile, target);
    ASCheckForFile(false, QString());
    ASNotifyHostChanged();
}

void AS_BrowseForFile()
{
    if (!ASHost)
        return;
    // Stopping comes before the question, so a recording that was still running is already a
    // finished file when MayReplace looks for one.
    ASStop();
    if (!MayReplace())
        return;
    const QString chosen = cv::CurrentFileChooser().ChooseOpenFile(
        HostWindow(), QStringLiteral("Open"), ToolkitFilter(SoundFileFilter()));
    // An empty path means nothing was chosen, and the attached sound stays.
    if (!chosen.isEmpty() && mdlKNVL::FileExists(chosen))
        ASUseSoundFile(chosen);
}

void AS_ChooseFromSoundLibrary()
{
    if (!ASHost)
        return;
    ASStop();
    if (!MayReplace())
        return;
    const QString chosen = CurrentSoundSourceWindows().ChooseFromSoundLibrary(HostWindow());
    if (!chosen.isEmpty() && mdlKNVL::FileExists(chosen))
        ASUseSoundFile(chosen);
}

void AS_GrabFromCD()
{
    if (!ASHost)
        return;
    ASStop();
    if (!MayReplace())
        return;
    const SoundSourceWindows::Grab grab
        = CurrentSoundSourceWindows().GrabFromCD(HostWindow(), Preferences.AlternateGrab);
    if (!grab.done)
        return;
    ASUseSoundFile(grab.file);
    // ASUseSoundFile returns early, without checking, for a file that is no valid sound or is
    // already attached; this brings the panel up to date in those cases too.
    ASCheckForFile(false, QString());
}

void AS_OLEDragDrop(const QStringList& files)
{
    // A host that only plays takes no drops.
    if (!ASHost || files.isEmpty() || ASPlayOnly)
        return;
    if (ASHost->SoundMode != NoSound && ASHost->SoundMode != Stopped)
        ASStop();
    if (!MayReplace())
        return;
    ASUseSoundFile(files.first());
}

void AS_EraseSound()
{
    if (!ASHost)
        return;
    ASStop();
    // Looked up after ASStop, so that a recording finished just now can be erased as well.
    if (FirstMatch(ASSoundFile).isEmpty())
        return;
    const cv::PromptAnswer a = cv::Ask(QStringLiteral("Erase this sound file?"), cv::PromptButtons::YesNo,
        cv::PromptIcon::Question, QStringLiteral("Erase?"), 1);
    if (a != cv::PromptAnswer::Yes)
        return;
    // The pattern is resolved to one file before deleting, so the ".*" never reaches DeleteFiles.
    const QString file = ASSoundFilePath();
    mdlKNVL::DeleteFiles(mdlKNVL::GetFolderPart(file), mdlKNVL::GetFileNamePart(file));
    ASCheckForFile(false, QString());
    ASNotifyHostChanged();
}

void AS_AddToSoundLibrary()
{
    if (!ASHost)
        return;
    ASStop();
    if (FirstMatch(ASSoundFile).isEmpty())
        return;
    CurrentSoundSourceWindows().AddToSoundLibrary(HostWindow(), ASSoundFilePath());
}

// --- The host's clicks ------------------------------------------------------

void PlayButtonClicked(int index)
{
    switch (index) {
    // An editing host has its pattern resolved to a file; a play-only host plays ASSoundFile as it
    // stands.
    case 0: ASClickedPlay(!ASPlayOnly); break;
    case 1: ASClickedRecord(); break;
    case 2: ASStop(); break;
    case 3: ASClickedPause(); break;
    default: break;
    }
}

void SoundButtonClicked(int index)
{
    switch (index) {
    case 0: AS_ChooseFromSoundLibrary(); break;
    case 1: AS_GrabFromCD(); break;
    case 2: AS_BrowseForFile(); break;
    case 3: {
        // The options menu is one for the whole program, so it is prepared for the current host
        // each time before it opens.
        AS_PreparePopupMenu();
        SoundPanel* panel = Panel();
        QMenu* menu = frmGraphics::Get().mnuSoundOptions;
        if (panel && menu && panel->imgAS_SoundButton[3]) {
            QWidget* button = panel->imgAS_SoundButton[3];
            // Opens at the button's left edge, one pixel below it: with a height of 24 the menu
            // starts at 25. popup() returns at once and does not wait for a choice, so the chosen
            // entry acts later, on whatever ASHost is then.
            menu->popup(button->mapToGlobal(QPoint(0, button->height() + 1)));
        }
        break;
    }
    default: break;
    }
}

} // namespace mdlAutoPlaySound
