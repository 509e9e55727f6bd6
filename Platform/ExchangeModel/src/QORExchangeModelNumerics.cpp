// Numerical helpers of the exchange model: Gauss-Legendre quadrature and small vector sums.
#include "QORExchangeModelNumerics.h"

namespace QORExchangeModelNumerics {

const double kGaussNodes[kGaussOrder] = {
    -0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
    0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
const double kGaussWeights[kGaussOrder] = {
    0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
    0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

} // namespace QORExchangeModelNumerics
