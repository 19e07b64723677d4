# SPDX-License-Identifier: BSD-3-Clause
"""Cluster analysis and robust statistics with the same bits as the library's
MATLAB and Octave layer: medoids, hierarchies, fuzzy and monothetic
clustering, Gower's dissimilarities, robust scale and skewness.

Object numbers, cluster numbers and medoid indices count from 0; every
other number is the MATLAB layer's, bit for bit. ``mexcluster._core`` holds
the modules themselves, one function each.
"""

from ._errors import MexclusterWarning, OutOfMemory, Refusal, TypeRefusal

__version__ = "1.0.0"

# Each part of the layer adds its import line(s) below, one a line.
from .dissimilarities import *  # noqa: F401,F403
from .robust import *  # noqa: F401,F403
from .geometry import *  # noqa: F401,F403
from .comparison import *  # noqa: F401,F403
from .medoids import *  # noqa: F401,F403
from .hierarchy import *  # noqa: F401,F403
from .fuzzy import *  # noqa: F401,F403
from .monothetic import *  # noqa: F401,F403
from .choosing import *  # noqa: F401,F403
from .plotting import *  # noqa: F401,F403
