#!/usr/bin/env python3
"""Fails on floating-point arithmetic in the simulation's sources, printing file:line for each.

Every simulated quantity is a Fix64: a float product rounds differently on another compiler,
another instruction set or another maths library, and a match that two machines play must come
out the same on both. The simulation folders (SIMULATION below) may therefore hold none of:

- a float or double (a variable, a parameter, a cast, a return type);
- a floating literal (0.5, 1e3, 2.0f);
- a floating maths call (std::floor, sqrt, lround, strtod...);
- a float turned into fixed point while the match runs (Fix64::FromFloat, FromDouble,
  FPVector::ToFPVector, FPQuaternion::ToFPQuaternion): authored floats have Fix64 twins, made
  when the content is authored and checked against their floats when it is loaded;
- a read of an authored float field (a float member of a record in definitions/, by a name no
  other member has with a fixed-point type): the step reads the field's twin instead.

The host's presentation types (Vector3, Quaternion, Color, Rect) may pass through: they have no
arithmetic of their own. ALLOWED lists the few places where floats legitimately meet the
simulation, each with its reason.

    scripts/check-floats.py                # findings, then a count; exit 1 if any
    scripts/check-floats.py --quiet        # findings only: nothing when there are none
    scripts/check-floats.py --root DIR     # check DIR as if it were src/ (the script's test)
"""
import bisect
import pathlib
import re
import sys

SIMULATION = ["engine", "fighter", "input", "animation", "fixedmath"]

# (files under src/, pattern of the allowed lines or None for the whole file, reason); both are
# regular expressions, the first matched from the start of the path.
ALLOWED = [
    (r"fixedmath/(Vector2|Vector3|Quaternion|Color|Rect)\.h", None,
     "the host's float types, for presentation; they have no arithmetic"),
    (r"fixedmath/FPFormat\.", None, "debug text of the geometry types"),
    (r"fixedmath/Fix64\.(h|cpp)", r"Float|Double|float|double|4294967296|9223372036854775808\.0",
     "the conversions between Fix64 and the host's floats, for loading and presentation, and the debug text"),
    (r"fixedmath/Fix64\.cpp", r"std::sqrt\(static_cast<double>\(n\)\)",
     "Sqrt's first estimate, corrected to the exact integer result by 128-bit integer steps"),
    (r"fixedmath/(FPVector|FPQuaternion|FPRect)", r"ToFP|ToVector|ToQuaternion|ToRect|FromRect|AsFloat|FromFloat"
     r"|Vector[23]|Quaternion&|Rect&", "the conversions to and from the host's vectors, rotations and rectangles"),
    (r"fixedmath/FPRandom\.", r"float|double|genrand_res53|genrand_real|1000\.0f|2147483648\.0f|67108864\.0",
     "the generator's floating draws, for presentation; nothing simulated calls them"),
    (r"fighter/CameraFade\.cpp", r"Fixed\(const Color& color\)|FromFloat\(color\.[rgba]\)",
     "the screen fade is presentation, stepped with the screens and never saved: its colours arrive as host floats"),
    (r"fighter/ControlsScript\.cpp", r"spawned->(position|rotation)",
     "a stuck effect's place on the model is the drawn object's, outside the simulation"),
    (r"fighter/HitBoxesScript\.cpp", r"ToFPVector\((\*bone|controlsScript->AnimationDeltaPosition)",
     "the host model's live bones enter as floats where hit boxes follow them instead of baked maps"),
    (r"fighter/ProjectileMoveScript\.cpp", r"ToFPQuaternion\(loaded\.value->rotation\)",
     "the drawn rotation of a projectile's object, from its template"),
    (r"animation/AnimationFormat\.cpp", None, "reads the animation documents' decimal numbers into Fix64 once, at load"),
    (r"engine/core/(AudioSource\.|KorvoAudio\.cpp|KorvoPreferences\.cpp)", None,
     "sound volumes for the host's audio, and as stored preferences"),
    (r"engine/core/Korvo\.h", r"Volume|PlaySound", "sound volumes, for the host's audio"),
    (r"engine/core/Korvo(\.h|\.cpp|Events\.cpp)", r"OnLifePointsChange", "the life event hands the HUD a float to show"),
    (r"engine/core/Korvo\.cpp", r"touchControlsDeadZone", "the touch controls' dead zone, for host axis floats"),
    (r"engine/core/(Null)?MultiplayerAPI\.h", r"SendRate|_sendRate", "the session service's send interval, in host seconds"),
    (r"engine/history/(FluxStates|FluxValidation\.cpp)", r"float|double",
     "the state walk and its checks know the float kinds, for the host objects' presentation fields"),
    (r"input/InputController", r"float|Axis|0\.0f|FromFloat\(value\)",
     "a device's axis enters as a host float and becomes a Fix64 where it is read"),
    (r"input/InputMapping(Source\.h|Controller\.cpp)", r"float|0\.0f|FromFloat\(source\(\)\.GetAxisRaw",
     "the input-mapping add-on's axis enters as a host float and becomes a Fix64 where it is read"),
    (r"input/InputTouchController", None,
     "touch controls: host axis floats against their dead zone, before any Fix64 is made"),
]

TYPE = re.compile(r"\b(float|double)\b")
LITERAL = re.compile(
    r"(?<![\w.])(?:\d[\d']*\.[\d']*(?:[eE][+-]?\d+)?|\.\d[\d']*(?:[eE][+-]?\d+)?|\d[\d']*[eE][+-]?\d+)[fFlL]?(?![\w.])"
    r"|(?<![\w.])0[xX][\da-fA-F']*\.?[\da-fA-F']*[pP][+-]?\d+[fFlL]?")
MATHS = re.compile(
    r"(?:\bstd::|(?<![\w.>:]))(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10"
    r"|log1p|pow|sqrt|cbrt|hypot|floor|ceil|round|lround|llround|trunc|rint|lrint|nearbyint|fmod|remainder"
    r"|fabs|fmin|fmax|fma|modf|frexp|ldexp|copysign|nextafter|strtod|strtof|stod|stof|atof)f?\s*\(")
CONVERSION = re.compile(r"\b(FromFloat|FromDouble|ToFPVector|ToFPQuaternion)\s*\(")
FIELD = re.compile(r"(?:\.|->)\s*(\w+)\b(?!\s*\()")
MEMBER = re.compile(r"^\s*(?:static\s+|thread_local\s+|mutable\s+|const\s+|constexpr\s+)*"
                    r"([A-Za-z_][\w:<>, ]*?[\w>*&])\s+(\w+)\s*(?:=[^;]*|\{[^;]*\})?;", re.MULTILINE)
FLOAT_TYPES = {"float", "double"}


# A comment, or a string or character literal (not a digit separator: 1'000).
BLANKED = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|(?<![\w'])'(?:\\.|[^'\\\n])*'", re.DOTALL)


def strip(text):
    """The text with comments and string and character literals blanked, lines kept."""
    def blank(match):
        found = match.group(0)
        return "\n" * found.count("\n") if found.startswith("/") else found[0] * 2
    return BLANKED.sub(blank, text)


def authored_float_fields(src):
    """Names of the float members of the authored records that no member has with another type.

    A name some member holds as a Fix64 (the runtime's stunTime, a file's own Pause.freezingTime)
    cannot be told apart by text and is left to the compiler: Fix64 refuses floats.
    """
    kinds = {}
    sources = [f for f in src.rglob("*") if f.suffix in (".h", ".cpp") and f.is_file()]
    for header in sources:
        in_definitions = header.relative_to(src).parts[0] == "definitions" and header.suffix == ".h"
        for match in MEMBER.finditer(strip(header.read_text(encoding="utf-8", errors="replace"))):
            kind, name = match.group(1).strip(), match.group(2)
            if header.suffix == ".cpp" and "=" in match.group(0):
                continue  # a local variable, most likely; a member of a struct of the file has none
            is_float = kind in FLOAT_TYPES
            if is_float and not in_definitions:
                continue  # a float member outside the records is found by its declaration
            kinds.setdefault(name, set()).add(is_float)
    return {name for name, floats in kinds.items() if floats == {True}}


def allowed(path, line):
    for files, pattern, _ in ALLOWED:
        if re.match(files, path) and (pattern is None or re.search(pattern, line)):
            return True
    return False


def uses(code, fields):
    """(offset, what) of every float use in the code, in the order of the rules."""
    for m in TYPE.finditer(code):
        yield m.start(), f"{m.group(1)} type"
    for m in LITERAL.finditer(code):
        yield m.start(), f"floating literal {m.group(0)}"
    for m in MATHS.finditer(code):
        yield m.start(), f"floating maths call {m.group(1)}"
    for m in CONVERSION.finditer(code):
        yield m.start(), f"float made fixed-point at run time by {m.group(1)}"
    for m in FIELD.finditer(code):
        if m.group(1) in fields:
            yield m.start(), f"authored float {m.group(1)} (read its Fix64 twin)"


def findings(src):
    fields = authored_float_fields(src)
    for folder in SIMULATION:
        for file in sorted((src / folder).rglob("*")):
            if file.suffix not in (".h", ".cpp", ".inc") or not file.is_file() or file.name.endswith("Lut.inc"):
                continue  # the lookup tables are raw integers, checked by korvo-lutgen at each build
            path = file.relative_to(src).as_posix()
            code = strip(file.read_text(encoding="utf-8", errors="replace"))
            lines = code.splitlines()
            starts = [0]
            for line in lines:
                starts.append(starts[-1] + len(line) + 1)
            found = sorted((bisect.bisect_right(starts, offset), order, what)
                           for order, (offset, what) in enumerate(uses(code, fields)))
            for number, _, what in found:
                line = lines[number - 1]
                if not allowed(path, line):
                    yield f"{path}:{number}: {what}: {line.strip()}"


def main(argv):
    quiet = "--quiet" in argv
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    if "--root" in argv:
        src = pathlib.Path(argv[argv.index("--root") + 1]).resolve()
    found = list(findings(src))
    for finding in found:
        print(f"src/{finding}", file=sys.stderr)
    if found:
        print(f"{len(found)} floating-point uses in the simulation's sources", file=sys.stderr)
        return 1
    if not quiet:
        print("no floating-point arithmetic in " + ", ".join(f"src/{f}" for f in SIMULATION))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
