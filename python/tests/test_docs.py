# SPDX-License-Identifier: BSD-3-Clause
"""The Python documentation against what it documents: docs/python.md's
figures drawn anew and the numbers it quotes as its session computes them,
and the README's Python session run as written."""

from __future__ import annotations

import doctest
import runpy
from pathlib import Path
from types import SimpleNamespace

import matplotlib

matplotlib.use("Agg")

ROOT = Path(__file__).resolve().parents[2]
FIGURES = ROOT / "python" / "tools" / "figures.py"


def figure_script():
    """The figure script's functions, run from its file (it is no module of the package)."""
    return SimpleNamespace(**runpy.run_path(str(FIGURES)))


def test_python_page_quotes_its_session_and_shows_its_figures(tmp_path):
    figures = figure_script()
    facts = figures.session(tmp_path)
    assert figures.check_page(facts, tmp_path, figures.PAGE) == []
    assert sorted(p.name for p in tmp_path.glob("*.png")) == [
        "mixed_banner.png", "mixed_cluster_plot.png", "mixed_silhouette.png", "mixed_tree.png"]


def test_page_check_finds_a_stale_number_and_a_missing_figure(tmp_path):
    figures = figure_script()
    page = tmp_path / "page.md"
    page.write_text("silhouette 0.583\n![a tree](figures/python/tree.png)\n")
    (tmp_path / "banner.png").write_bytes(b"")
    problems = figures.check_page([("silhouette", "0.583"), ("medoids", "flowers 1, 2")], tmp_path, page)
    assert problems == ["medoids: flowers 1, 2", "the page shows ['tree']; the script draws ['banner']"]


def test_readme_python_session_runs_as_written(monkeypatch):
    lines = (ROOT / "README.md").read_text().splitlines()
    start = lines.index("## In Python: the mexcluster package")
    first = lines.index("```python", start) + 1
    block = "\n".join(lines[first:lines.index("```", first)])
    test = doctest.DocTestParser().get_doctest(block, {}, "README", "README.md", first)
    assert len(test.examples) >= 15 and sum(1 for e in test.examples if e.want) >= 4
    monkeypatch.chdir(ROOT)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    runner.run(test)
    assert runner.failures == 0
