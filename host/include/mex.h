// SPDX-License-Identifier: BSD-3-Clause
/* The subset of the MEX interface that this library's modules use, as the
 * embedded host provides it. Module sources include "mex.h" and compile
 * unchanged against this header or against a real host's own one.
 *
 * As in the 32-bit-compatible mode of the MATLAB API, dimensions are int and
 * the two creation calls resolve to their _700 entry points, so a module
 * built here imports exactly those symbols. */
#ifndef MEXLIB_HOST_MEX_H
#define MEXLIB_HOST_MEX_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mxArray_tag mxArray;
typedef int mwSize;
typedef int mwIndex;
typedef unsigned short mxChar;
typedef unsigned char mxLogical;

typedef enum {
    mxUNKNOWN_CLASS = 0,
    mxCELL_CLASS,
    mxSTRUCT_CLASS,
    mxLOGICAL_CLASS,
    mxCHAR_CLASS,
    mxVOID_CLASS,
    mxDOUBLE_CLASS,
    mxSINGLE_CLASS,
    mxINT8_CLASS,
    mxUINT8_CLASS,
    mxINT16_CLASS,
    mxUINT16_CLASS,
    mxINT32_CLASS,
    mxUINT32_CLASS,
    mxINT64_CLASS,
    mxUINT64_CLASS,
    mxFUNCTION_CLASS
} mxClassID;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

#if defined(__GNUC__) && !defined(_WIN32)
#define MEXLIB_EXPORT __attribute__((visibility("default")))
#else
#define MEXLIB_EXPORT
#endif

/* The module's one entry point. */
MEXLIB_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

/* Reading arrays. */
MEXLIB_EXPORT double* mxGetPr(const mxArray* a);
MEXLIB_EXPORT double* mxGetPi(const mxArray* a);
MEXLIB_EXPORT void* mxGetData(const mxArray* a);
MEXLIB_EXPORT size_t mxGetM(const mxArray* a);
MEXLIB_EXPORT size_t mxGetN(const mxArray* a);
MEXLIB_EXPORT size_t mxGetNumberOfElements(const mxArray* a);
MEXLIB_EXPORT mwSize mxGetNumberOfDimensions(const mxArray* a);
MEXLIB_EXPORT size_t mxGetElementSize(const mxArray* a);
MEXLIB_EXPORT mxClassID mxGetClassID(const mxArray* a);
MEXLIB_EXPORT double mxGetScalar(const mxArray* a);

/* Queries a gateway refuses bad input with. */
MEXLIB_EXPORT int mxIsDouble(const mxArray* a);
MEXLIB_EXPORT int mxIsSingle(const mxArray* a);
MEXLIB_EXPORT int mxIsInt32(const mxArray* a);
MEXLIB_EXPORT int mxIsLogical(const mxArray* a);
MEXLIB_EXPORT int mxIsChar(const mxArray* a);
MEXLIB_EXPORT int mxIsNumeric(const mxArray* a);
MEXLIB_EXPORT int mxIsComplex(const mxArray* a);
MEXLIB_EXPORT int mxIsSparse(const mxArray* a);
MEXLIB_EXPORT int mxIsEmpty(const mxArray* a);

/* Creating and releasing arrays. Created arrays are zero-filled. */
MEXLIB_EXPORT mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity);
MEXLIB_EXPORT mxArray* mxCreateNumericArray_700(mwSize ndim, const mwSize* dims, mxClassID classId,
                                                mxComplexity complexity);
MEXLIB_EXPORT void mxDestroyArray(mxArray* a);

#define mxCreateDoubleMatrix mxCreateDoubleMatrix_700
#define mxCreateNumericArray mxCreateNumericArray_700

#if defined(__GNUC__)
#define MEXLIB_NORETURN __attribute__((noreturn))
#define MEXLIB_PRINTF(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define MEXLIB_NORETURN
#define MEXLIB_PRINTF(formatIndex, firstArgument)
#endif

/* Reports msg to the caller and ends the call; it does not return. */
MEXLIB_EXPORT void mexErrMsgTxt(const char* msg) MEXLIB_NORETURN;

/* As mexErrMsgTxt, with the text made from a printf format and its
 * arguments and the identifier errorId ("MODULE:reason") given with it, by
 * which a caller can tell one refusal from another. */
MEXLIB_EXPORT void mexErrMsgIdAndTxt(const char* errorId, const char* format, ...) MEXLIB_NORETURN
    MEXLIB_PRINTF(2, 3);

/* Reports a warning with the identifier warningId and the text made from a
 * printf format and its arguments; the call goes on. */
MEXLIB_EXPORT void mexWarnMsgIdAndTxt(const char* warningId, const char* format, ...) MEXLIB_PRINTF(2, 3);

#ifdef __cplusplus
}
#endif

#endif
