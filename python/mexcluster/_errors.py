# SPDX-License-Identifier: BSD-3-Clause
"""The package's exceptions and warnings, and a module refusal in the layer's words.

A module refuses an input with an identifier ``"MODULE:reason"`` and the
module's own text. The bindings raise :class:`Refusal` (a ``ValueError``)
or, for refusals of an input's class or storage and of the input count,
:class:`TypeRefusal` (a ``TypeError``); out of memory is
:class:`OutOfMemory`, a ``MemoryError``. All three carry ``identifier``.

The layer checks what users pass before a module runs; what a module can
still refuse is a size the machine cannot hold. :func:`module_call` gives
such a refusal back under the layer function's name, as the MATLAB layer's
``run_module`` does.
"""

from __future__ import annotations

import contextlib
from typing import Iterator

__all__ = [
    "MexclusterError",
    "Refusal",
    "TypeRefusal",
    "OutOfMemory",
    "MexclusterWarning",
    "module_refusal",
    "module_out_of_memory",
    "module_call",
    "layer_error",
]


class MexclusterError(Exception):
    """Base of the package's errors: ``identifier`` is ``"MODULE:reason"``
    or ``"mexcluster:FUNCTION:reason"``."""

    def __init__(self, identifier: str, message: str) -> None:
        super().__init__(message)
        self.identifier = identifier
        self.message = message

    def __reduce__(self):
        return (type(self), (self.identifier, self.message))


class Refusal(MexclusterError, ValueError):
    """An input refused for its values or sizes."""


class TypeRefusal(MexclusterError, TypeError):
    """An input refused for its class or storage, or a wrong input count."""


class OutOfMemory(MexclusterError, MemoryError):
    """The memory a call needs cannot be had."""


class MexclusterWarning(UserWarning):
    """A warning of the library (the MATLAB layer's warnings, same texts)."""


# Reasons of the modules' refusals that concern the class or storage of an
# input, or the number of inputs: raised as TypeRefusal.
_TYPE_REASONS = frozenset(
    {
        "wrongInputCount",
        "countsNotNumbers",
        "countsSparse",
        "dissimilaritiesNotRealDouble",
        "startNotRealDouble",
        "dataNotRealDouble",
        "descriptionNotRealDouble",
        "medoidsNotRealDouble",
        "metricNotNumber",
        "metricSparse",
        "parameterNotRealDouble",
        "exponentNotRealDouble",
        "notDouble",
        "notRealFull",
        "notRealDouble",
    }
)


def module_refusal(identifier: str, message: str, of_type: bool = False) -> MexclusterError:
    """The exception for a module's refusal ``identifier`` ("MODULE:reason"):
    a TypeRefusal for the reasons of an input's class or storage, or the
    input count, or when ``of_type``; a Refusal otherwise.

    >>> e = module_refusal("medoidpart:badClusterCount", "Number of clusters must be between 1 and the number of objects.")
    >>> type(e).__name__, isinstance(e, ValueError), e.identifier
    ('Refusal', True, 'medoidpart:badClusterCount')
    >>> isinstance(module_refusal("robscale:notDouble", "Input must be vector of doubles"), TypeError)
    True
    """
    reason = identifier.rsplit(":", 1)[-1]
    kind = TypeRefusal if of_type or reason in _TYPE_REASONS else Refusal
    return kind(identifier, message)


def module_out_of_memory(identifier: str, message: str) -> OutOfMemory:
    """The exception for a module that cannot have the memory it needs."""
    return OutOfMemory(identifier, message)


def layer_error(function: str, reason: str, message: str, kind: type = Refusal) -> MexclusterError:
    """A refusal of the layer function ``function``, identifier
    ``"mexcluster:FUNCTION:reason"``; ``kind`` is Refusal or TypeRefusal.

    >>> e = layer_error("robust_scale", "badAxis", "axis must be 0, 1 or None.")
    >>> e.identifier, str(e)
    ('mexcluster:robust_scale:badAxis', 'axis must be 0, 1 or None.')
    """
    return kind(f"mexcluster:{function}:{reason}", message)


def _first_line(message: str) -> str:
    text = message.split("\n", 1)[0]
    return text if len(text) <= 120 else text[:117] + "..."


@contextlib.contextmanager
def module_call(function: str) -> Iterator[None]:
    """Runs a module call on inputs the layer has checked; a module's refusal
    (or MemoryError) comes back as ``mexcluster:FUNCTION:outOfMemory``, an
    error of the layer itself passes unchanged.

    >>> from mexcluster import _core
    >>> with module_call("robust_scale"):
    ...     _core.robscale([[1.0, 2.0]])
    Traceback (most recent call last):
    ...
    mexcluster._errors.Refusal: robust_scale: the input is too large for this host (robscale said: Input must be a columnvector).
    """
    try:
        yield
    except MexclusterError as error:
        if error.identifier.startswith("mexcluster:"):
            raise
        module = error.identifier.split(":", 1)[0]
        kind = OutOfMemory if isinstance(error, MemoryError) else Refusal
        raise kind(
            f"mexcluster:{function}:outOfMemory",
            f"{function}: the input is too large for this host ({module} said: {_first_line(error.message)}).",
        ) from error
    except MemoryError as error:
        raise OutOfMemory(
            f"mexcluster:{function}:outOfMemory",
            f"{function}: the input is too large for this host ({_first_line(str(error))}).",
        ) from error
