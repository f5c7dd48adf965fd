#!/bin/sh
# Plays tests/screens/versus-walk.menu through `korvo --headless --menu-script` and checks the
# screens it came to, in order, and that both matches ended with a result.
# Usage: versus-walk-test.sh KORVO SOURCE_DIR
set -eu
korvo=$1
source=$2
# The walk needs the pack's selection screens and battle HUD; without their files it is skipped.
for screen in CharacterSelectionScreen StageSelectionScreen BattleGUI; do
    if [ ! -f "$source/content/screens/$screen.json" ]; then
        echo "skipped: the pack has no screens/$screen.json"
        exit 77
    fi
done
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$korvo" --headless --content "$source/content" --seed 7 --menu-script "$source/tests/screens/versus-walk.menu" >"$out"
screens=$(grep '^screen: ' "$out" | sed 's/^screen: //' | tr '\n' ' ')
expected="IntroScreen MainMenuScreen VersusModeScreen CharacterSelectionScreen StageSelectionScreen LoadingBattleScreen BattleGUI VersusModeAfterBattleScreen LoadingBattleScreen BattleGUI VersusModeAfterBattleScreen MainMenuScreen "
if [ "$screens" != "$expected" ]; then
    echo "the screens came in another order:"
    echo "  got      $screens"
    echo "  expected $expected"
    cat "$out"
    exit 1
fi
results=$(grep -c 'result' "$out" || true)
if [ "$results" -ne 2 ]; then
    echo "expected the results of 2 matches, found $results:"
    cat "$out"
    exit 1
fi
echo "the walk came through $(echo "$expected" | wc -w) screens and 2 matches"
