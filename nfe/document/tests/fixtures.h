#pragma once
// Documents built in code for the tests: each one exercises a part of the layout.
#include <QString>
#include <functional>
#include <vector>

#include "nfe/document/xml/nfe.h"

namespace vd::nfe::teste {

// Fixed clock (10/12/2016 10:20:30) and a fixed UTC-3 zone, so that every text is reproducible.
void fixarRelogio();
TDateTime dataHora(int a, int m, int d, int h = 0, int mi = 0, int s = 0);

TNFe nfeBase(int modelo);
// A signature block with plausible Base64 values; the certificate is longer than 999 characters.
void assinar(TNFe& nfe);

struct Fixture {
  const char* nome;
  std::function<TNFe()> montar;
};
const std::vector<Fixture>& corpus();

// The access key the writer builds for a document (used inside QR codes and events).
QString chaveDe(const TNFe& nfe);

// The first corpus document with its first item repeated n times (codes and descriptions numbered),
// its number made of n and its Id keyed: long documents for prints and benchmarks.
TNFe comItens(int n);

}  // namespace vd::nfe::teste
