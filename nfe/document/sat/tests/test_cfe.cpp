#include <gtest/gtest.h>

#include "nfe/document/sat/cfe.h"
#include "nfe/document/xml/auxiliar.h"

namespace vd::nfe::dfeCFe {
namespace {

QString documento(const QString& ide, const QString& itens,
                  const QString& id = u"CFe35150811111111111111591234567890001234567897"_qs) {
  return u"<CFe><infCFe Id=\""_qs + id + u"\" versao=\"0.07\"><ide><cUF>35</cUF>"_qs + ide + u"</ide>"_qs + itens +
         u"<total><vCFe>3.00</vCFe></total><pgto><MP><cMP>01</cMP><vMP>3.00</vMP></MP></pgto></infCFe></CFe>"_qs;
}
QString item(const QString& n, const QString& regra = u"A"_qs) {
  return u"<det nItem=\""_qs + n + u"\"><prod><cProd>"_qs + n +
         u"</cProd><qCom>1</qCom><vUnCom>1.00</vUnCom><indRegra>"_qs + regra + u"</indRegra></prod></det>"_qs;
}

TEST(CFeLeitor, KeyItemsAndDatesAreReadAndBadOnesRefused) {
  TCFe c;
  LerTextoXML(c, documento(u"<dEmi>20150815</dEmi><hEmi>143010</hEmi>"_qs,
                           item(u"1"_qs) + item(u"2"_qs, u"T"_qs) + item(u"5"_qs),
                           u"cfe35150811111111111111591234567890001234567897"_qs));
  EXPECT_EQ(c.ID, u"35150811111111111111591234567890001234567897"_qs);
  EXPECT_EQ(c.dhEmi.toDateTime(), QDateTime(QDate(2015, 8, 15), QTime(14, 30, 10)));
  ASSERT_EQ(c.Det.size(), 3);
  EXPECT_EQ(c.Det[2].nItem, 5);
  EXPECT_TRUE(c.Det[1].Prod.EhCombustivel);
  EXPECT_FALSE(c.Det[0].Prod.EhCombustivel);
  EXPECT_EQ(c.vCFe, Currency::fromUnits(3));
  EXPECT_THROW(LerTextoXML(c, documento({}, item(u"1"_qs) + item(u"x"_qs))), EConvertError);
  EXPECT_THROW(LerTextoXML(c, documento(u"<dEmi>20151315</dEmi>"_qs, item(u"1"_qs))), EConvertError);
}

}  // namespace
}  // namespace vd::nfe::dfeCFe
