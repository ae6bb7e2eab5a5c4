#!/usr/bin/env python3
"""Makes a larger house for the benchmarks by repeating a house's plan on a grid.

    repeat_plan.py LEVEL_FILE COLUMNS ROWS > OUT

The copies share their fences: the yards run into each other. The first copy keeps everything
the house has; the others are rooms, doors, windows, lights and furniture only: their mission
objects, the kid, the ghost girl with her route, the mother, the cat and the spawn become floor,
their front and bedroom doors plain doors, and their gates fence (in the first row of copies,
so the exit is still behind the first gate) or yard (further down, so the copies there can be
walked into). The settings above the plan are the house's own.
"""
import sys

# Everything a house has once: pictures and their spots, key, kid, lock pick, exit, ghost girl
# and her route, picture trigger, mother, kid's stop, cat, spawn.
ONCE = set("123456abcdefKkLXgmnopqrstuvPMYCS")


def main():
    path, cols, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    lines = open(path, encoding="utf-8").read().split("\n")
    at = next(i for i, line in enumerate(lines) if line.strip() == "plan:")
    head, plan = lines[: at + 1], [line for line in lines[at + 1 :] if line.strip()]
    width = max(len(line) for line in plan)
    plan = [line.ljust(width) for line in plan]

    def copy(i, j):
        if i == 0 and j == 0:
            return plan
        gate = "#" if j == 0 else ","
        out = []
        for line in plan:
            row = []
            for x, ch in enumerate(line):
                if ch in ONCE:
                    ch = "," if "," in line[max(x - 1, 0) : x + 2] else "."
                elif ch in "FB":
                    ch = "D"
                elif ch == "G":
                    ch = gate
                row.append(ch)
            out.append("".join(row))
        return out

    result = []
    for j in range(rows):
        band = None
        for i in range(cols):
            c = copy(i, j)
            if j > 0:
                c = c[1:]  # the fence above is the last copy's
            if i > 0:
                c = [line[1:] for line in c]
            if i < cols - 1:
                c = [line[:-1] for line in c]
            band = c if band is None else [a + b for a, b in zip(band, c)]
        if j < rows - 1:
            band = band[:-1]
        result.extend(band)
    sys.stdout.write("\n".join(head + [line.rstrip() for line in result]) + "\n")


main()
