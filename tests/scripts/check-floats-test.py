#!/usr/bin/env python3
"""scripts/check-floats.py on a small made-up source tree: what it reports and what it lets by."""
import pathlib
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(__file__).resolve().parent.parent.parent / "scripts" / "check-floats.py"

# An authored record: bounceKillTime has only a float; shakeDensity is also a Fix64 elsewhere.
RECORD = """#pragma once
struct BounceOptions {
    float bounceKillTime = 2;
    FPLibrary::Fix64 _bounceKillTime = 2;
    float shakeDensity = 0.6f;
};
"""
RUNTIME = """#pragma once
struct ControlsState {
    Fix64 shakeDensity;
};
"""

# (file under the tree, one line of it, the finding expected on that line or None for none).
CASES = [
    ("fighter/Bounce.cpp", "const auto frames = std::lround(options.bounceKillTime * static_cast<float>(fps));",
     "floating maths call lround"),
    ("fighter/Bounce.cpp", "const auto frames = std::lround(options.bounceKillTime * static_cast<float>(fps));",
     "float type"),
    ("fighter/Bounce.cpp", "const auto frames = std::lround(options.bounceKillTime * static_cast<float>(fps));",
     "authored float bounceKillTime"),
    ("engine/Timer.cpp", "timer -= step * 0.5;", "floating literal 0.5"),
    ("engine/Timer.cpp", "timer -= step * 1e-3;", "floating literal 1e-3"),
    ("input/Axis.cpp", "return Fix64::FromDouble(seconds);", "float made fixed-point at run time by FromDouble"),
    ("animation/Pose.cpp", "double share = weight / total;", "double type"),
    ("fixedmath/Root.cpp", "return sqrt(x);", "floating maths call sqrt"),
    # What passes: the twin, a name that is also a Fix64, comments, text, integers, member calls.
    ("fighter/Bounce.cpp", "const auto frames = LifetimeFrames(options._bounceKillTime);", None),
    ("fighter/Shake.cpp", "state.shakeDensity = options._shakeDensity;", None),
    ("fighter/Note.cpp", "int frames = 60; // half of 1.5 float seconds, say", None),
    ("fighter/Note.cpp", 'Log::Error("expected 0.5 or a double");', None),
    ("fighter/Note.cpp", "const Fix64 root = Fix64::Sqrt(x) + FPMath::Floor(y) + v.round();", None),
    ("fighter/Note.cpp", "const Fix64 tenth = Fix64::FromRaw(429496729);", None),
    # An allowed place: the touch controls measure host axis floats.
    ("input/InputTouchController.cpp", "const float eased = speed * 0.5f;", None),
    # The battle camera is simulated state: it is checked like the rest.
    ("fighter/CameraScript.cpp", "const float eased = speed * 0.5f;", "float type"),
]


def run(root):
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        root = pathlib.Path(directory)
        for folder in ("definitions", "engine", "fighter", "input", "animation", "fixedmath"):
            (root / folder).mkdir()
        (root / "definitions" / "ComboOptions.h").write_text(RECORD)
        (root / "fighter" / "ControlsState.h").write_text(RUNTIME)

        # A clean tree passes.
        result = run(root)
        if result.returncode != 0:
            failures.append(f"a tree without floats fails:\n{result.stderr}")

        for index, (path, line, expected) in enumerate(CASES):
            case = root / path
            case.write_text(f"// case {index}\n{line}\n")
            result = run(root)
            reported = [f for f in result.stderr.splitlines() if f.startswith(f"src/{path}:2: ")]
            if expected is None and reported:
                failures.append(f"{path}: `{line}` is reported: {reported}")
            elif expected is not None and not any(f"src/{path}:2: {expected}" in f for f in reported):
                failures.append(f"{path}: `{line}` is not reported as {expected}: {result.stderr.strip()}")
            if expected is not None and result.returncode != 1:
                failures.append(f"{path}: `{line}`: exit {result.returncode}, not 1")
            case.unlink()
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
