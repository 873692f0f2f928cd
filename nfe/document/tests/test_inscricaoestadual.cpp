// State registrations: each state's published example passes; changing its last digit, its
// length or its prefix fails.
#include <gtest/gtest.h>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/inscricaoestadual.h"

using namespace vd::nfe;

namespace {
struct Caso {
  const char* uf;
  const char* ie;
  int dv = -1;  // position of a check digit in the text; -1: the last character
};

// The states' own examples of a valid registration, as their tax offices publish them.
const Caso kValidas[] = {
    {"AC", "01.004.823/001-12"},  {"AL", "240000048"},        {"AP", "030123459"},
    {"AM", "999999990"},          {"BA", "123456-63"},        {"BA", "1000003-06"},
    {"CE", "06000001-5"},         {"DF", "07300001001-09"},   {"ES", "999999990"},
    {"GO", "10.987.654-7"},       {"MA", "120000385"},        {"MT", "0013000001-9"},
    {"MS", "283115947"},          {"MG", "062.307.904/0081"}, {"PA", "15-999999-5"},
    {"PB", "06000001-5"},         {"PR", "123.45678-50"},     {"PE", "0321418-40"},
    {"PE", "18.1.001.0000004-9"}, {"PI", "19.301.656-7"},     {"RJ", "99.999.99-3"},
    {"RN", "20.040.040-1"},       {"RN", "20.0.040.040-0"},   {"RS", "224/3658792"},
    {"RO", "0000000062521-3"},    {"RO", "101.62521-3"},      {"RR", "24006628-1"},
    {"SC", "251.040.852"},        {"SP", "110.042.490.114"},  {"SP", "P-01100424.3/002", 11},
    {"SE", "27123456-3"},         {"TO", "29.01.022783-6"},   {"TO", "290227836"},
};
}  // namespace

TEST(InscricaoEstadual, EachStatesPublishedExamplePassesAndAWrongCheckDigitFails) {
  for (const Caso& c : kValidas) {
    const QString uf = QLatin1String(c.uf);
    const QString ie = QString::fromLatin1(c.ie);
    EXPECT_TRUE(ValidarIE(ie, uf)) << c.uf << " " << c.ie;
    QString errada = ie;
    QChar& dv = errada[c.dv < 0 ? errada.size() - 1 : c.dv];
    dv = QChar(u'0' + (dv.digitValue() + 1) % 10);
    EXPECT_FALSE(ValidarIE(errada, uf)) << c.uf << " " << qPrintable(errada);
  }
}

TEST(InscricaoEstadual, ShapeStateAndExemptionRules) {
  const struct {
    const char* ie;
    const char* uf;
    bool valida;
  } casos[] = {
      {"ISENTO", "SP", true},  // no registration
      {"isento", "RJ", true},
      {"110042490114", "RJ", false},  // valid in SP only
      {"110042490114", "EX", false},  // abroad has no registration
      {"110042490114", "XX", false},
      {"11004249011", "SP", false},    // one digit short
      {"1100424901140", "SP", false},  // one digit over
      {"110042490114A", "SP", false},  // a letter where the rule has none
      {"P011004243002", "RJ", false},  // the rural producer's letter is SP's alone
      {"250000048", "AL", false},      // prefix of another state
      {"", "SP", false},
      {"0000000000000", "AC", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ValidarIE(QString::fromLatin1(c.ie), QLatin1String(c.uf)), c.valida) << c.ie << " " << c.uf;
}

TEST(InscricaoEstadual, AllZeroCnpjAndCpfAreInvalid) {
  EXPECT_FALSE(ValidarCNPJ(QStringLiteral("00000000000000")));
  EXPECT_FALSE(ValidarCNPJ(QStringLiteral("00.000.000/0000-00")));
  EXPECT_FALSE(ValidarCPF(QStringLiteral("00000000000")));
}
