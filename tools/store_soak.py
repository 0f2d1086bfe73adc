#!/usr/bin/env python3
"""Kill-during-play soak of the settings store: plays the real game through the harness, writes
stored values between moves, kills the process with SIGKILL at random moments (often in the middle
of a save) and checks, in the next session, that every write the game acknowledged is still there.

    python3 tools/store_soak.py                      # 400 kills, at most 10 minutes
    python3 tools/store_soak.py --kills 50 --minutes 2

Not part of the test suite: it takes minutes. Exit status 1 when anything acknowledged was lost or
the store was ever found damaged.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Game:
    """One session of the game, driven line by line."""

    def __init__(self, binary, data, seed):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--seed", str(seed), "--data-dir", data, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()

    def answer(self):
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended unexpectedly (status %s)" % self.proc.poll())
        return json.loads(line)

    def ask(self, command):
        self.send(command)
        return self.answer()

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout):
            try:
                stream.close()
            except (BrokenPipeError, OSError):
                pass

    def quit(self):
        answer = self.ask({"cmd": "quit"})
        self.proc.wait(timeout=30)
        return answer


PLAY = [
    {"cmd": "tap"},
    {"cmd": "hold", "seconds": 0.3},
    {"cmd": "wait", "frames": 20},
    {"cmd": "app", "event": "pause"},  # the game saves on pause
    {"cmd": "app", "event": "resume"},
]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "tumblewick"))
    parser.add_argument("--kills", type=int, default=400)
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the data folder for a look afterwards")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("store_soak: no game binary at %s (build first: bash scripts/build.sh)" % args.binary)

    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="tw-store-soak-")
    deadline = time.monotonic() + args.minutes * 60
    counter = 0         # "SoakCounter": acknowledged value so far
    sent = 0            # the highest value sent (one more than acknowledged at most)
    notes = {}          # "SoakNote<n>": one string per acknowledged write, never changed again
    acknowledged = 0
    problems = []
    kills = 0
    started = time.monotonic()

    def check(game):
        """The new session still holds everything acknowledged before the last kill."""
        got = game.ask({"cmd": "prefs", "get": "SoakCounter"})["value"] or 0
        if not counter <= got <= sent:
            problems.append("after kill %d: counter %s, acknowledged %d, sent %d" % (kills, got, counter, sent))
        log = game.ask({"cmd": "log"})
        for line in log.get("lines", []):
            if "damaged" in line["text"] or "cannot" in line["text"]:
                problems.append("after kill %d: %s" % (kills, line["text"]))
        for key in rng.sample(sorted(notes), min(5, len(notes))):
            value = game.ask({"cmd": "prefs", "get": key})["value"]
            if value != notes[key]:
                problems.append("after kill %d: %s is %r, acknowledged %r" % (kills, key, value, notes[key]))
        return got

    while kills < args.kills and time.monotonic() < deadline:
        game = Game(args.binary, data, rng.randrange(1 << 30))
        counter = check(game)
        sent = counter
        for _ in range(rng.randrange(1, 60)):
            if rng.random() < 0.3:
                game.ask(rng.choice(PLAY))
            value = sent + 1
            sent = value
            note = "SoakNote%d" % value
            answer = game.ask({"cmd": "prefs", "set": "SoakCounter", "int": value})
            if not answer.get("ok"):
                problems.append("write %d refused: %s" % (value, answer))
                continue
            counter = value
            text = "%d-%s" % (value, "x" * rng.randrange(0, 400))
            if game.ask({"cmd": "prefs", "set": note, "string": text}).get("ok"):
                notes[note] = text
                acknowledged += 1
            acknowledged += 1
        # The kill lands during the next write most of the time, often inside its save.
        sent += 1
        game.send({"cmd": "prefs", "set": "SoakCounter", "int": sent})
        # From at once (before the line is read) to well after the save: a save takes tens of
        # microseconds, so most delays are short.
        time.sleep(rng.choice([0, 0, 20e-6, 50e-6, 100e-6, 200e-6, 400e-6, 1e-3, 3e-3]))
        game.kill()
        kills += 1
        if kills % 50 == 0:
            print("  %d kills, %d acknowledged writes, %d problems" % (kills, acknowledged, len(problems)), flush=True)

    game = Game(args.binary, data, 0)
    check(game)
    missing = [k for k, v in notes.items() if game.ask({"cmd": "prefs", "get": k})["value"] != v]
    problems += ["at the end: %s lost" % k for k in missing]
    game.quit()
    aside = [n for n in os.listdir(data) if ".corrupt-" in n]
    problems += ["moved aside: %s" % n for n in aside]

    print("store soak: %d kills in %.0f s, %d acknowledged writes, %d notes checked at the end, %d lost or wrong"
          % (kills, time.monotonic() - started, acknowledged, len(notes), len(problems)))
    for p in problems[:20]:
        print("  " + p)
    if args.keep:
        print("data folder: " + data)
    else:
        shutil.rmtree(data, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
