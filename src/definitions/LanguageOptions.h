/*
 * Defines three authored records: the on-screen texts of one language, a voice clip tied to a
 * combo's hit count, and the announcer's set of clips, which holds a list of those combo clips.
 * Texts and clips are separate records with no link between them, so a language does not select an
 * announcer here. The texts default to English, while the clip references have no default given.
 */
#pragma once

// Texts of one language, and the announcer's clips.

#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

// One language's texts. The battle HUD replaces "%round%", "%character%" and "%combo%".
struct LanguageOptions {
    std::string languageName = "English";
    std::string start = "Start";
    std::string options = "Options";
    std::string credits = "Credits";
    std::string selectYourCharacter = "Select Your Character";
    std::string selectYourStage = "Select Your Stage";
    // One pattern serves every numbered round: with round 2 it reads "Round 2". A translation must
    // keep the token spelled exactly, percent signs included.
    std::string round = "Round %round%";
    std::string finalRound = "Final Round";
    std::string fight = "Fight!";
    std::string firstHit = "First Hit!";
    // With 5 hits this reads "5 hit combo!"; the token may stand anywhere in a translated text.
    std::string combo = "%combo% hit combo!";
    std::string parry = "Parry!";
    std::string counterHit = "Counter!";
    std::string victory = "%character% wins!";
    std::string challengeBegins = "Start!";
    std::string challengeEnds = "Success!";
    std::string timeOver = "Time Over";
    std::string perfect = "Perfect!";
    std::string rematch = "Rematch";
    std::string quit = "Quit";
    std::string ko = "K.O.";
    std::string draw = "Draw";
    // The first language with this set becomes the selected language at start.
    bool defaultSelection = false;

    // The members are strings and a bool held by value, so even a plain copy shares no text with
    // its source.
    LanguageOptions Clone() const;
};

KORVO_RECORD_TYPE(LanguageOptions);
// A text added to the struct needs its line here too.
KORVO_FIELDS(LanguageOptions) {
    KORVO_FIELD(languageName);
    KORVO_FIELD(start);
    KORVO_FIELD(options);
    KORVO_FIELD(credits);
    KORVO_FIELD(selectYourCharacter);
    KORVO_FIELD(selectYourStage);
    KORVO_FIELD(round);
    KORVO_FIELD(finalRound);
    KORVO_FIELD(fight);
    KORVO_FIELD(firstHit);
    KORVO_FIELD(combo);
    KORVO_FIELD(parry);
    KORVO_FIELD(counterHit);
    KORVO_FIELD(victory);
    KORVO_FIELD(challengeBegins);
    KORVO_FIELD(challengeEnds);
    KORVO_FIELD(timeOver);
    KORVO_FIELD(perfect);
    KORVO_FIELD(rematch);
    KORVO_FIELD(quit);
    KORVO_FIELD(ko);
    KORVO_FIELD(draw);
    KORVO_FIELD(defaultSelection);
}
KORVO_CLONEABLE(LanguageOptions)

// The clip announced when a combo reaches a number of hits.
struct ComboAnnouncer {
    ResourceRef audio;
    // Starts at 0, so an entry needs its hit count authored along with its clip.
    int hits = 0;

    ComboAnnouncer Clone() const;
};

KORVO_RECORD_TYPE(ComboAnnouncer);
KORVO_FIELDS(ComboAnnouncer) {
    KORVO_FIELD(audio);
    KORVO_FIELD(hits);
}
KORVO_CLONEABLE(ComboAnnouncer)

// The announcer's voice clips; held by the default battle HUD.
struct AnnouncerOptions {
    std::string announcerName;
    ResourceRef round1;
    ResourceRef round2;
    ResourceRef round3;
    // Only rounds 1 to 3 have numbered clips of their own, unlike the text, where one pattern
    // covers any number.
    ResourceRef otherRounds;
    ResourceRef finalRound;
    ResourceRef fight;
    ResourceRef player1Wins;
    ResourceRef player2Wins;
    ResourceRef perfect;
    ResourceRef firstHit;
    ResourceRef counterHit;
    ResourceRef parry;
    ResourceRef timeOver;
    ResourceRef ko;
    // Entries are shared pointers: copying the record shares them, and an entry may be null.
    std::vector<std::shared_ptr<ComboAnnouncer>> combos;
};

KORVO_RECORD_TYPE(AnnouncerOptions);
KORVO_FIELDS(AnnouncerOptions) {
    KORVO_FIELD(announcerName);
    KORVO_FIELD(round1);
    KORVO_FIELD(round2);
    KORVO_FIELD(round3);
    KORVO_FIELD(otherRounds);
    KORVO_FIELD(finalRound);
    KORVO_FIELD(fight);
    KORVO_FIELD(player1Wins);
    KORVO_FIELD(player2Wins);
    KORVO_FIELD(perfect);
    KORVO_FIELD(firstHit);
    KORVO_FIELD(counterHit);
    KORVO_FIELD(parry);
    KORVO_FIELD(timeOver);
    KORVO_FIELD(ko);
    KORVO_FIELD(combos);
}

} // namespace Korvo3D
