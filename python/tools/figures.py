# SPDX-License-Identifier: BSD-3-Clause
"""Draws every figure of docs/python.md and checks the numbers it quotes.

    python3 python/tools/figures.py [OUTDIR]

runs the session of docs/python.md (a table of flowers with missing values,
clustered around medoids and into a tree, the four plots, the medoid
estimator in a scikit-learn pipeline), saves each figure as a PNG file in
OUTDIR (default docs/figures/python) and fails, naming them, when the page
does not quote every number as the session computes it, or when it does
not show every figure drawn and draw every figure shown; so that neither
its pictures nor its numbers go stale. The Python tests run it.
"""

from __future__ import annotations

import re
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
PAGE = ROOT / "docs" / "python.md"


def flower_table() -> tuple[pd.DataFrame, np.ndarray]:
    """Ten flowers of each species (flowers 1-10, 51-60 and 101-110, as the
    guide numbers them): sepal length and width, a petal size class and
    'wide sepal', five values missing; and the species of each."""
    flowers = pd.read_csv(ROOT / "data" / "iris.csv")
    pick = np.r_[0:10, 50:60, 100:110]
    chosen = flowers.iloc[pick]
    petal = np.where(chosen.petal_length > 5, "long", np.where(chosen.petal_length > 2, "medium", "short"))
    table = pd.DataFrame({
        "sepal_length": chosen.sepal_length.to_numpy(),
        "sepal_width": chosen.sepal_width.to_numpy(),
        "petal_size": pd.Categorical(petal, categories=["short", "medium", "long"]),
        "wide_sepal": pd.array(chosen.sepal_width.to_numpy() > 3, dtype="boolean"),
    }, index=pd.Index(pick + 1, name="flower"))
    table.iloc[[3, 26], 0] = np.nan          # sepal length not measured
    table.iloc[12, 1] = np.nan               # sepal width not measured
    table.iloc[21, 2] = np.nan               # petal size not recorded
    table.iloc[7, 3] = pd.NA                 # wide sepal not recorded
    return table, chosen.species.to_numpy()


def species_rows(name: str, clustering: np.ndarray, species: np.ndarray) -> list[tuple[str, str]]:
    """One row a cluster: its number, size and members of each species, as
    the page's tables write them."""
    rows = []
    for j in range(int(clustering.max()) + 1):
        counts = [int(np.sum((clustering == j) & (species == s))) for s in ("setosa", "versicolor", "virginica")]
        rows.append((name % j, f"| {j} | {sum(counts)} | {counts[0]} | {counts[1]} | {counts[2]} |"))
    return rows


def session(outdir: Path) -> list[tuple[str, str]]:
    """The page's session; its figures saved into OUTDIR. Returns every
    number the page quotes, as (name, text as the page writes it)."""
    import mexcluster
    from mexcluster import plotting

    table, species = flower_table()
    r = mexcluster.medoid_clustering(table, 3)
    t = mexcluster.hierarchical_clustering(table, "average")
    facts = [("medoids", "flowers " + ", ".join(str(f) for f in sorted(table.index[r.medoids]))),
             ("silhouette", f"{r.average_silhouette:.3f}")]
    facts += species_rows("cluster %d by species", r.clustering, species)
    figures = {
        "mixed_tree": lambda ax: plotting.tree_plot(t, ax=ax, clusters=3, labels=list(table.index)),
        "mixed_banner": lambda ax: plotting.banner_plot(t, ax=ax, labels=list(table.index)),
        "mixed_silhouette": lambda ax: plotting.silhouette_plot(r, ax=ax),
        "mixed_cluster_plot": lambda ax: plotting.cluster_plot(table, r, ax=ax,
                                                               groups=list(species))[1],
    }
    for name, draw in figures.items():
        fig, ax = plt.subplots(figsize=(7, 5))
        drawn = draw(ax)
        fig.savefig(outdir / f"{name}.png", dpi=100)
        plt.close(fig)
    facts.append(("shares", "{:.1f}% and {:.1f}%".format(*(100 * drawn.explained))))
    return facts + pipeline_facts()


def pipeline_facts() -> list[tuple[str, str]]:
    """The medoid estimator after scikit-learn's scaler, on the four
    measurements of all 150 flowers, against the species; new flowers."""
    from sklearn.metrics import adjusted_rand_score
    from sklearn.pipeline import make_pipeline
    from sklearn.preprocessing import StandardScaler

    from mexcluster.sklearn import MedoidClustering

    flowers = pd.read_csv(ROOT / "data" / "iris.csv")
    measurements = flowers.drop(columns="species")
    model = make_pipeline(StandardScaler(), MedoidClustering(3)).fit(measurements)
    labels = model[-1].labels_
    means = measurements.groupby(flowers.species).mean()
    return [("pipeline medoids", "flowers " + ", ".join(str(i + 1) for i in sorted(model[-1].medoid_indices_))),
            ("pipeline adjusted Rand", f"{adjusted_rand_score(flowers.species, labels):.3f}"),
            ("pipeline mean flowers", str(model.predict(means).tolist()))]


def check_page(facts: list[tuple[str, str]], outdir: Path, page: Path) -> list[str]:
    """What the page gets wrong: numbers not quoted as computed, figures
    shown but not drawn or drawn but not shown."""
    text = page.read_text()
    flowing = " ".join(text.split())         # a quote may run over a line break
    problems = [f"{name}: {value}" for name, value in facts if value not in flowing]
    shown = set(re.findall(r"figures/python/([A-Za-z0-9_]+)\.png", text))
    drawn = {p.stem for p in outdir.glob("*.png")}
    if shown != drawn:
        problems.append(f"the page shows {sorted(shown)}; the script draws {sorted(drawn)}")
    return problems


def main(argv: list[str]) -> int:
    outdir = Path(argv[1]) if len(argv) > 1 else ROOT / "docs" / "figures" / "python"
    outdir.mkdir(parents=True, exist_ok=True)
    facts = session(outdir)
    for name, value in facts:
        print(f"{name:32} {value}")
    problems = check_page(facts, outdir, PAGE)
    if problems:
        print("docs/python.md does not match the session:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    print(f"figures.py: {len(list(outdir.glob('*.png')))} figures in {outdir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
