"""The sweep's table (best first) and its SVG."""

from xml.sax.saxutils import escape

from . import search


def table_rows(sweep, played):
    """One record per point that played: best first (points that played every race first)."""
    rows = []
    for point_index, point in enumerate(sweep.points):
        shards = played.get(point_index, 0)
        if shards == 0:
            continue
        bots = sweep.rows(point_index, shards)
        rows.append({"point": point_index, "values": point, "races": bots[next(iter(bots))]["races"],
                     "bots": bots, "miss": search.miss(bots, sweep.targets)})
    rows.sort(key=lambda r: (-r["races"],) + search.order_key(r["bots"], sweep.targets, r["point"]))
    return rows


def format_table(sweep, rows):
    names = list(sweep.paths)
    bots = list(sweep.targets) or sorted(rows[0]["bots"]) if rows else []
    header = ["#"] + names + ["races"] + [f"{bot} win [95 %]" for bot in bots] + ["meets"]
    lines = [header]
    for rank, row in enumerate(rows, 1):
        cells = [str(rank)] + [f"{row['values'][n]:g}" for n in names] + [str(row["races"])]
        for bot in bots:
            stats = row["bots"][bot]
            lo, hi = search.wilson(stats["wins"], stats["races"])
            cells.append(f"{stats['wins'] / stats['races']:.2f} [{lo:.2f}-{hi:.2f}]")
        cells.append("yes" if row["miss"] == 0 else "no")
        lines.append(cells)
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    return "\n".join("  ".join(c.ljust(w) for c, w in zip(line, widths)).rstrip() for line in lines)


def svg(sweep, rows, title):
    """A cell per point over the first two varied fields: green meets every target, red misses by more
    the darker it is; the races each point played are written in its cell (fewer: dropped early)."""
    names = list(sweep.paths)
    xs = sorted({p[names[0]] for p in sweep.points})
    ys = sorted({p[names[1]] for p in sweep.points}) if len(names) > 1 else [None]
    cell, left, top = 56, 90, 50
    width, height = left + cell * len(xs) + 20, top + cell * len(ys) + 60
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" font-family="sans-serif" '
           'font-size="11">', f'<text x="{left}" y="20" font-size="14">{escape(title)}</text>']
    worst = max((r["miss"] for r in rows), default=1) or 1
    for row in rows:
        values = row["values"]
        x = left + cell * xs.index(values[names[0]])
        y = top + cell * ys.index(values[names[1]] if len(names) > 1 else None)
        if row["miss"] == 0:
            colour = "#3c9a4c"
        else:
            shade = int(230 - 150 * row["miss"] / worst)
            colour = f"#e0{shade:02x}{shade:02x}"
        out.append(f'<rect x="{x}" y="{y}" width="{cell - 2}" height="{cell - 2}" fill="{colour}"/>')
        out.append(f'<text x="{x + 4}" y="{y + 30}">{row["races"]}</text>')
    for i, value in enumerate(xs):
        out.append(f'<text x="{left + cell * i + 4}" y="{top + cell * len(ys) + 16}">{value:g}</text>')
    out.append(f'<text x="{left}" y="{top + cell * len(ys) + 36}">{escape(names[0])}</text>')
    if len(names) > 1:
        for i, value in enumerate(ys):
            out.append(f'<text x="8" y="{top + cell * i + 30}">{value:g}</text>')
        out.append(f'<text x="8" y="{top - 8}">{escape(names[1])}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"
