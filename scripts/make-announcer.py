#!/usr/bin/env python3
"""Speaks the default pack's announcer clips into content/announcer/ with espeak-ng.

    python3 scripts/make-announcer.py        # writes content/announcer/*.wav

espeak-ng synthesises without randomness, and the clips are written again through Python's wave
module (mono, 16-bit, 22,050 Hz, no extra chunks), so running the script again writes the same
bytes. The clips are committed: neither the build nor the tests run the script. The pack's
global.json names them under gameGUI.announcer.
"""

import io
import os
import subprocess
import sys
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "announcer")
VOICE = ["-v", "en-us", "-s", "150", "-p", "35", "-a", "160"]
RATE = 22050

# (file name, words); the names are the clips' fields of the announcer record.
CLIPS = [
    ("round1", "Round one!"),
    ("round2", "Round two!"),
    ("round3", "Round three!"),
    ("otherRounds", "Next round!"),
    ("finalRound", "Final round!"),
    ("fight", "Box!"),
    ("player1Wins", "Player one wins!"),
    ("player2Wins", "Player two wins!"),
    ("perfect", "Perfect!"),
    ("firstHit", "First punch!"),
    ("counterHit", "Counter!"),
    ("parry", "Parry!"),
    ("timeOver", "Time over!"),
    ("ko", "Knock out!"),
    ("combo3", "Combo!"),
    ("combo5", "Great combo!"),
    ("combo8", "Amazing combo!"),
]


def speak(words):
    """The words as 16-bit mono frames at RATE."""
    spoken = subprocess.run(["espeak-ng", *VOICE, "--stdout", words], check=True, capture_output=True).stdout
    with wave.open(io.BytesIO(spoken)) as clip:
        if clip.getnchannels() != 1 or clip.getsampwidth() != 2 or clip.getframerate() != RATE:
            sys.exit(f"espeak-ng spoke {words!r} in an unexpected format")
        return clip.readframes(clip.getnframes())


def trimmed(frames, threshold=200, pad=RATE // 100):
    """The frames without the near-silence espeak-ng leaves before and after the words, 10 ms kept."""
    count = len(frames) // 2
    loud = [i for i in range(count) if abs(int.from_bytes(frames[2 * i:2 * i + 2], "little", signed=True)) >= threshold]
    if not loud:
        return frames
    first, last = max(0, loud[0] - pad), min(count, loud[-1] + 1 + pad)
    return frames[2 * first:2 * last]


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, words in CLIPS:
        with wave.open(os.path.join(ROOT, name + ".wav"), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(trimmed(speak(words)))


if __name__ == "__main__":
    main()
