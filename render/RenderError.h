#pragma once
// A problem with what the renderer was asked: bad input or usage, exit status
// 2. Failures while working are EFractalError (status 1).

#include "base/Error.h"

class EUsageError : public EFractalError {
public:
    using EFractalError::EFractalError;
};
