#!/usr/bin/env python3
"""Medians of the processing-steps runs written by measure-steps.sh, as a Markdown table."""
import json
import statistics
import sys
from pathlib import Path

folder, repetitions = Path(sys.argv[1]), int(sys.argv[2])


def runs(version, kind):
    """name -> list of counter dicts over the repetitions."""
    found = {}
    for r in range(repetitions):
        path = folder / f"{version}-{kind}-{r}.json"
        if not path.exists():
            continue
        for b in json.loads(path.read_text())["benchmarks"]:
            entry = dict(b)
            entry["time"] = b["real_time"]
            name = "/".join(part for part in b["name"].split("/") if not part.startswith("min_time:"))
            found.setdefault(name, []).append(entry)
    return found


def median(found, name, key):
    values = [e[key] for e in found.get(name, []) if key in e]
    return statistics.median(values) if values else float("nan")


data = {v: {k: runs(v, k) for k in ("all", "two")} for v in ("before", "after")}
rows = [
    ("Tables rebuilt, 1 thread (ms, wall / CPU)", "all", "BM_Tables/1/real_time", ["rebuild_ms", "rebuild_cpu_ms"]),
    ("Tables rebuilt, all cores (ms, wall / CPU)", "all", "BM_Tables/0/real_time", ["rebuild_ms", "rebuild_cpu_ms"]),
    ("Tables unchanged, all cores (ms)", "all", "BM_Tables/0/real_time", ["kept_ms"]),
    ("Rebuild per chain, all cores", "all", "BM_Tables/0/real_time", ["rebuild_per_chain"]),
    ("Chain, all cores (ms, wall / CPU)", "all", "BM_ChainAgainstFloor/0/real_time", ["chain_ms", "chain_cpu_ms"]),
    ("Floor, all cores (ms)", "all", "BM_ChainAgainstFloor/0/real_time", ["floor_ms"]),
    ("Chain per floor, all cores", "all", "BM_ChainAgainstFloor/0/real_time", ["chain_per_floor"]),
    ("Empty parallel step, all cores (us)", "all", "BM_EmptyStep/0/real_time", ["time"]),
    ("Chain, 1 thread (ms, wall / CPU)", "all", "BM_ChainAgainstFloor/1/real_time", ["chain_ms", "chain_cpu_ms"]),
    ("Chain per floor, 1 thread", "all", "BM_ChainAgainstFloor/1/real_time", ["chain_per_floor"]),
    ("Chain, 2 threads (ms)", "all", "BM_ChainAgainstFloor/2/real_time", ["chain_ms"]),
    ("On 2 allowed cores: workers", "two", "BM_ChainAgainstFloor/0/real_time", ["threads"]),
    ("On 2 allowed cores: chain (ms)", "two", "BM_ChainAgainstFloor/0/real_time", ["chain_ms"]),
    ("Measurement, instant instrument, tables unchanged (ms, wall / CPU)", "all",
     "BM_MeasurementAgainstChain/real_time", ["instant_ms", "instant_cpu_ms"]),
    ("Measurement over chain, instant instrument (%, wall / CPU)", "all", "BM_MeasurementAgainstChain/real_time",
     ["instant_pct", "instant_cpu_pct"]),
    ("Instant instrument: frames copied per measurement", "all", "BM_MeasurementAgainstChain/real_time",
     ["instant_copies"]),
    ("Measurement, copying instrument, tables unchanged (ms, wall / CPU)", "all",
     "BM_MeasurementAgainstChain/real_time", ["measurement_ms", "measurement_cpu_ms"]),
    ("Measurement over chain, copying instrument (%, wall / CPU)", "all", "BM_MeasurementAgainstChain/real_time",
     ["added_pct", "added_cpu_pct"]),
    ("Frame hand-over by the instrument (ms)", "all", "BM_MeasurementAgainstChain/real_time", ["frame_reads_ms"]),
    ("Copying measurement over chain and hand-over (%, wall)", "all", "BM_MeasurementAgainstChain/real_time",
     ["engine_pct"]),
]


def cell(version, kind, name, keys):
    values = [median(data[version][kind], name, k) for k in keys]
    return " / ".join(f"{v:.3g}" if abs(v) < 100 else f"{v:.0f}" for v in values)


print("| Step | Before | After |")
print("|---|---|---|")
for label, kind, name, keys in rows:
    print(f"| {label} | {cell('before', kind, name, keys)} | {cell('after', kind, name, keys)} |")

finish = folder / "finish.json"
if finish.exists():
    print()
    print("| Finish (this tree), median | two passes (ms) | fused (ms) | fused per two | no copy per two |")
    print("|---|---|---|---|---|")
    entries = {}
    for b in json.loads(finish.read_text())["benchmarks"]:
        if b.get("run_type") == "iteration":
            entries.setdefault(b["name"], []).append(b)
    for name, found in sorted(entries.items()):
        def m(key):
            return statistics.median(e[key] for e in found)
        print(f"| {name} ({int(m('threads'))} threads) | {m('two_passes_ms'):.3g} | {m('fused_ms'):.3g} | "
              f"{m('fused_per_two'):.3g} | {m('no_copy_per_two'):.3g} |")

planes = folder / "planes.json"
if planes.exists():
    print()
    print("| Chain by plane (this tree), median, ms | chain | Y | X, Z, finish | frames 0-1 | frames 2-4 | "
          "estimate per chain |")
    print("|---|---|---|---|---|---|---|")
    found = [b for b in json.loads(planes.read_text())["benchmarks"] if b.get("run_type") == "iteration"]
    if found:
        def m(key):
            return statistics.median(e[key] for e in found)
        print(f"| all cores | {m('chain_ms'):.3g} | {m('y_ms'):.3g} | {m('rest_ms'):.3g} | {m('frames_01_ms'):.3g} | "
              f"{m('frames_234_ms'):.3g} | {m('estimate_per_chain'):.3g} |")
