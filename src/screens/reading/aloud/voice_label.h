#pragma once

#include "speaker.h"

#include <QString>

namespace velira {

// How the voice menu names a voice of the engine. Engines name voices for
// programmers ("Portuguese (Brazil)+Demonic", "Microsoft Maria Desktop -
// Portuguese(Brazil)"); the menu shows "Português do Brasil" and "Maria
// (Brasil)", and puts an engine's variations of a voice ("Demonic" of
// "Português do Brasil") apart from the voices themselves.
struct VoiceLabel
{
    QString text;
    // The readable name of the voice this one varies; empty for a voice of its own.
    QString variantOf;

    friend bool operator==(const VoiceLabel &, const VoiceLabel &) = default;
};

VoiceLabel voiceLabel(const SpeakerVoice &voice);

} // namespace velira
