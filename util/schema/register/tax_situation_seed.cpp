// The ICMS tax situations of the NF-e: each origin of the goods with each CST and CSOSN.
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Supplies the fixed list of ICMS tax situations as seed rows of code, description and two
// substitution flags. A code is one origin digit, 0 to 8, followed by a two-digit CST or a
// three-digit CSOSN: "110" is origin 1 with CST 10, and "1101" is origin 1 with CSOSN 101. With 11
// CST and 10 CSOSN values the list has 9 × 11 + 9 × 10 = 189 rows. The function changes no
// database itself; it returns a new SeedDef by value on each call, unlike the table functions,
// which share a static.
SeedDef sittribSeed() {
  // Keep codes as text: "0300" (origin 0, CSOSN 300) and "300" (origin 3, CST 00) are different
  // rows that would collide as numbers. With keyCount 1, STRI_CODIGO alone identifies a row, so it
  // must stay first and unique. Cells follow the order of .columns. Both flags are "True" for CST
  // 10, 30, 70, 90 and CSOSN 201, 202, 203, 900, and nullptr elsewhere, even for 60 and 500, where
  // the tax was collected earlier. Adjacent literals join into one cell, so keep the space at each
  // break; a lost comma would merge two cells.
  return SeedDef{
      .rule = SeedRule::InsertMissing,
      .columns = {"STRI_CODIGO", "STRI_DESCRICAO", "STRI_TRATASUBTRIB", "STRI_RATEIASUBTRIBNFENT"},
      .keyCount = 1,
      .rows =
          {
              {"000", "Tributada integralmente, Nacional exceto as indicadas nos códigos 3 e 5", nullptr, nullptr},
              {"100", "Tributada integralmente, Estrangeira - importação direta, exceto a indicada no código 6",
               nullptr, nullptr},
              {"200",
               "Tributada integralmente, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7",
               nullptr, nullptr},
              {"300", "Tributada integralmente, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%",
               nullptr, nullptr},
              {"400",
               "Tributada integralmente, Nacional, cuja produção tenha sido feita em conformidade com os processos "
               "produtivos básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"500",
               "Tributada integralmente, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a "
               "40%",
               nullptr, nullptr},
              {"600",
               "Tributada integralmente, Estrangeira, importação direta, sem similar nacional, constante em lista de "
               "resolução CAMEX",
               nullptr, nullptr},
              {"700",
               "Tributada integralmente, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em "
               "lista de Resolução CAMEX",
               nullptr, nullptr},
              {"800",
               "Tributada integralmente, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% "
               "(setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"010",
               "Tributada e com cobrança do ICMS por substituição tributária, Nacional exceto as indicadas nos códigos "
               "3 e 5",
               "True", "True"},
              {"110",
               "Tributada e com cobrança do ICMS por substituição tributária, Estrangeira - importação direta, exceto "
               "a indicada no código 6",
               "True", "True"},
              {"210",
               "Tributada e com cobrança do ICMS por substituição tributária, Estrangeira - adquirida no mercado "
               "interno, exceto a indicada no código 7",
               "True", "True"},
              {"310",
               "Tributada e com cobrança do ICMS por substituição tributária, Nacional - mercadoria ou bem com "
               "conteúdo de Importação superior a 40%",
               "True", "True"},
              {"410",
               "Tributada e com cobrança do ICMS por substituição tributária, Nacional, cuja produção tenha sido feita "
               "em conformidade com os processos produtivos básicos de que tratam o Decreto-Lei nº288/67",
               "True", "True"},
              {"510",
               "Tributada e com cobrança do ICMS por substituição tributária, Nacional, mercadoria ou bem com Conteúdo "
               "de Importação inferior ou igual a 40%",
               "True", "True"},
              {"610",
               "Tributada e com cobrança do ICMS por substituição tributária, Estrangeira, importação direta, sem "
               "similar nacional, constante em lista de resolução CAMEX",
               "True", "True"},
              {"710",
               "Tributada e com cobrança do ICMS por substituição tributária, Estrangeira. Adquirida no mercado "
               "interno, sem similar nacional, contante em lista de Resolução CAMEX",
               "True", "True"},
              {"810",
               "Tributada e com cobrança do ICMS por substituição tributária, Nacional, mercadoria ou bem com Conteúdo "
               "de Importação superior a 70% (setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               "True", "True"},
              {"020", "Com redução de base de cálculo, Nacional exceto as indicadas nos códigos 3 e 5", nullptr,
               nullptr},
              {"120", "Com redução de base de cálculo. Estrangeira - importação direta, exceto a indicada no código 6",
               nullptr, nullptr},
              {"220",
               "Com redução de base de cálculo, Estrangeira - adquirida no mercado interno, exceto a indicada no "
               "código 7",
               nullptr, nullptr},
              {"320",
               "Com redução de base de cálculo, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%",
               nullptr, nullptr},
              {"420",
               "Com redução de base de cálculo, Nacional, cuja produção tenha sido feita em conformidade com os "
               "processos produtivos básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"520",
               "Com redução de base de cálculo, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou "
               "igual a 40%",
               nullptr, nullptr},
              {"620",
               "Com redução de base de cálculo, Estrangeira, importação direta, sem similar nacional, constante em "
               "lista de resolução CAMEX",
               nullptr, nullptr},
              {"720",
               "Com redução de base de cálculo, Estrangeira. Adquirida no mercado interno, sem similar nacional, "
               "contante em lista de Resolução CAMEX",
               nullptr, nullptr},
              {"820",
               "Com redução de base de cálculo, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% "
               "(setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"030",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária, Nacional exceto as "
               "indicadas nos códigos 3 e 5",
               "True", "True"},
              {"130",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária. Estrangeira - importação "
               "direta, exceto a indicada no código 6",
               "True", "True"},
              {"230",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária, Estrangeira - adquirida no "
               "mercado interno, exceto a indicada no código 7",
               "True", "True"},
              {"330",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária, Nacional - mercadoria ou "
               "bem com conteúdo de Importação superior a 40%",
               "True", "True"},
              {"430",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária, Nacional, cuja produção "
               "tenha sido feita em conformidade com os processos produtivos básicos de que tratam o Decreto-Lei "
               "nº288/67",
               "True", "True"},
              {"530",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária, Nacional, mercadoria ou "
               "bem com Conteúdo de Importação inferior ou igual a 40%",
               "True", "True"},
              {"630",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária, Estrangeira, importação "
               "direta, sem similar nacional, constante em lista de resolução CAMEX",
               "True", "True"},
              {"730",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária, Estrangeira. Adquirida no "
               "mercado interno, sem similar nacional, contante em lista de Resolução CAMEX",
               "True", "True"},
              {"830",
               "Isenta ou não tributada e com cobrança do ICMS por substituição tributária, Nacional, mercadoria ou "
               "bem com Conteúdo de Importação superior a 70% (setenta por cento). (Ajuste Sinief 15/2013 "
               "vig.01/08/2013)",
               "True", "True"},
              {"040", "Isenta, Nacional exceto as indicadas nos códigos 3 e 5", nullptr, nullptr},
              {"140", "Isenta. Estrangeira - importação direta, exceto a indicada no código 6", nullptr, nullptr},
              {"240", "Isenta, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7", nullptr,
               nullptr},
              {"340", "Isenta, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%", nullptr,
               nullptr},
              {"440",
               "Isenta, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos "
               "de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"540", "Isenta, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%", nullptr,
               nullptr},
              {"640",
               "Isenta, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução CAMEX",
               nullptr, nullptr},
              {"740",
               "Isenta, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de "
               "Resolução CAMEX",
               nullptr, nullptr},
              {"840",
               "Isenta, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento). "
               "(Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"041", "Não tributada, Nacional exceto as indicadas nos códigos 3 e 5", nullptr, nullptr},
              {"141", "Não tributada. Estrangeira - importação direta, exceto a indicada no código 6", nullptr,
               nullptr},
              {"241", "Não tributada, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7",
               nullptr, nullptr},
              {"341", "Não tributada, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%", nullptr,
               nullptr},
              {"441",
               "Não tributada, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
               "básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"541", "Não tributada, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
               nullptr, nullptr},
              {"641",
               "Não tributada, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução "
               "CAMEX",
               nullptr, nullptr},
              {"741",
               "Não tributada, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de "
               "Resolução CAMEX",
               nullptr, nullptr},
              {"841",
               "Não tributada, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por "
               "cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"050", "Suspensão, Nacional exceto as indicadas nos códigos 3 e 5", nullptr, nullptr},
              {"150", "Suspensão. Estrangeira - importação direta, exceto a indicada no código 6", nullptr, nullptr},
              {"250", "Suspensão, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7", nullptr,
               nullptr},
              {"350", "Suspensão, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%", nullptr,
               nullptr},
              {"450",
               "Suspensão, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
               "básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"550", "Suspensão, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
               nullptr, nullptr},
              {"650",
               "Suspensão, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução CAMEX",
               nullptr, nullptr},
              {"750",
               "Suspensão, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de "
               "Resolução CAMEX",
               nullptr, nullptr},
              {"850",
               "Suspensão, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento). "
               "(Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"051", "Diferimento, Nacional exceto as indicadas nos códigos 3 e 5", nullptr, nullptr},
              {"151", "Diferimento. Estrangeira - importação direta, exceto a indicada no código 6", nullptr, nullptr},
              {"251", "Diferimento, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7", nullptr,
               nullptr},
              {"351", "Diferimento, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%", nullptr,
               nullptr},
              {"451",
               "Diferimento, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
               "básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"551", "Diferimento, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
               nullptr, nullptr},
              {"651",
               "Diferimento, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução "
               "CAMEX",
               nullptr, nullptr},
              {"751",
               "Diferimento, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de "
               "Resolução CAMEX",
               nullptr, nullptr},
              {"851",
               "Diferimento, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por "
               "cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"060",
               "ICMS cobrado anteriormente por substituição tributária, Nacional exceto as indicadas nos códigos 3 e 5",
               nullptr, nullptr},
              {"160",
               "ICMS cobrado anteriormente por substituição tributária. Estrangeira - importação direta, exceto a "
               "indicada no código 6",
               nullptr, nullptr},
              {"260",
               "ICMS cobrado anteriormente por substituição tributária, Estrangeira - adquirida no mercado interno, "
               "exceto a indicada no código 7",
               nullptr, nullptr},
              {"360",
               "ICMS cobrado anteriormente por substituição tributária, Nacional - mercadoria ou bem com conteúdo de "
               "Importação superior a 40%",
               nullptr, nullptr},
              {"460",
               "ICMS cobrado anteriormente por substituição tributária, Nacional, cuja produção tenha sido feita em "
               "conformidade com os processos produtivos básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"560",
               "ICMS cobrado anteriormente por substituição tributária, Nacional, mercadoria ou bem com Conteúdo de "
               "Importação inferior ou igual a 40%",
               nullptr, nullptr},
              {"660",
               "ICMS cobrado anteriormente por substituição tributária, Estrangeira, importação direta, sem similar "
               "nacional, constante em lista de resolução CAMEX",
               nullptr, nullptr},
              {"760",
               "ICMS cobrado anteriormente por substituição tributária, Estrangeira. Adquirida no mercado interno, sem "
               "similar nacional, contante em lista de Resolução CAMEX",
               nullptr, nullptr},
              {"860",
               "ICMS cobrado anteriormente por substituição tributária, Nacional, mercadoria ou bem com Conteúdo de "
               "Importação superior a 70% (setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"070",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária, Nacional exceto as "
               "indicadas nos códigos 3 e 5",
               "True", "True"},
              {"170",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária. Estrangeira - "
               "importação direta, exceto a indicada no código 6",
               "True", "True"},
              {"270",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária, Estrangeira - adquirida "
               "no mercado interno, exceto a indicada no código 7",
               "True", "True"},
              {"370",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária, Nacional - mercadoria "
               "ou bem com conteúdo de Importação superior a 40%",
               "True", "True"},
              {"470",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária, Nacional, cuja produção "
               "tenha sido feita em conformidade com os processos produtivos básicos de que tratam o Decreto-Lei "
               "nº288/67",
               "True", "True"},
              {"570",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária, Nacional, mercadoria ou "
               "bem com Conteúdo de Importação inferior ou igual a 40%",
               "True", "True"},
              {"670",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária, Estrangeira, importação "
               "direta, sem similar nacional, constante em lista de resolução CAMEX",
               "True", "True"},
              {"770",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária, Estrangeira. Adquirida "
               "no mercado interno, sem similar nacional, contante em lista de Resolução CAMEX",
               "True", "True"},
              {"870",
               "Com redução de base de cálculo e cobrança do ICMS por substituição tributária, Nacional, mercadoria ou "
               "bem com Conteúdo de Importação superior a 70% (setenta por cento). (Ajuste Sinief 15/2013 "
               "vig.01/08/2013)",
               "True", "True"},
              {"090", "Outras, Nacional exceto as indicadas nos códigos 3 e 5", "True", "True"},
              {"190", "Outras. Estrangeira - importação direta, exceto a indicada no código 6", "True", "True"},
              {"290", "Outras, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7", "True",
               "True"},
              {"390", "Outras, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%", "True", "True"},
              {"490",
               "Outras, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos "
               "de que tratam o Decreto-Lei nº288/67",
               "True", "True"},
              {"590", "Outras, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%", "True",
               "True"},
              {"690",
               "Outras, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução CAMEX",
               "True", "True"},
              {"790",
               "Outras, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de "
               "Resolução CAMEX",
               "True", "True"},
              {"890",
               "Outras, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento). "
               "(Ajuste Sinief 15/2013 vig.01/08/2013)",
               "True", "True"},
              {"0101",
               "Tributada pelo Simples Nacional com permissão de crédito, Nacional exceto as indicadas nos códigos 3 e "
               "5",
               nullptr, nullptr},
              {"1101",
               "Tributada pelo Simples Nacional com permissão de crédito. Estrangeira - importação direta, exceto a "
               "indicada no código 6",
               nullptr, nullptr},
              {"2101",
               "Tributada pelo Simples Nacional com permissão de crédito, Estrangeira - adquirida no mercado interno, "
               "exceto a indicada no código 7",
               nullptr, nullptr},
              {"3101",
               "Tributada pelo Simples Nacional com permissão de crédito, Nacional - mercadoria ou bem com conteúdo de "
               "Importação superior a 40%",
               nullptr, nullptr},
              {"4101",
               "Tributada pelo Simples Nacional com permissão de crédito, Nacional, cuja produção tenha sido feita em "
               "conformidade com os processos produtivos básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"5101",
               "Tributada pelo Simples Nacional com permissão de crédito, Nacional, mercadoria ou bem com Conteúdo de "
               "Importação inferior ou igual a 40%",
               nullptr, nullptr},
              {"6101",
               "Tributada pelo Simples Nacional com permissão de crédito, Estrangeira, importação direta, sem similar "
               "nacional, constante em lista de resolução CAMEX",
               nullptr, nullptr},
              {"7101",
               "Tributada pelo Simples Nacional com permissão de crédito, Estrangeira. Adquirida no mercado interno, "
               "sem similar nacional, contante em lista de Resolução CAMEX",
               nullptr, nullptr},
              {"8101",
               "Tributada pelo Simples Nacional com permissão de crédito, Nacional, mercadoria ou bem com Conteúdo de "
               "Importação superior a 70% (setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"0102",
               "Tributada pelo Simples Nacional sem permissão de crédito, Nacional exceto as indicadas nos códigos 3 e "
               "5",
               nullptr, nullptr},
              {"1102",
               "Tributada pelo Simples Nacional sem permissão de crédito. Estrangeira - importação direta, exceto a "
               "indicada no código 6",
               nullptr, nullptr},
              {"2102",
               "Tributada pelo Simples Nacional sem permissão de crédito, Estrangeira - adquirida no mercado interno, "
               "exceto a indicada no código 7",
               nullptr, nullptr},
              {"3102",
               "Tributada pelo Simples Nacional sem permissão de crédito, Nacional - mercadoria ou bem com conteúdo de "
               "Importação superior a 40%",
               nullptr, nullptr},
              {"4102",
               "Tributada pelo Simples Nacional sem permissão de crédito, Nacional, cuja produção tenha sido feita em "
               "conformidade com os processos produtivos básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"5102",
               "Tributada pelo Simples Nacional sem permissão de crédito, Nacional, mercadoria ou bem com Conteúdo de "
               "Importação inferior ou igual a 40%",
               nullptr, nullptr},
              {"6102",
               "Tributada pelo Simples Nacional sem permissão de crédito, Estrangeira, importação direta, sem similar "
               "nacional, constante em lista de resolução CAMEX",
               nullptr, nullptr},
              {"7102",
               "Tributada pelo Simples Nacional sem permissão de crédito, Estrangeira. Adquirida no mercado interno, "
               "sem similar nacional, contante em lista de Resolução CAMEX",
               nullptr, nullptr},
              {"8102",
               "Tributada pelo Simples Nacional sem permissão de crédito, Nacional, mercadoria ou bem com Conteúdo de "
               "Importação superior a 70% (setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"0103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta, Nacional exceto as indicadas nos "
               "códigos 3 e 5",
               nullptr, nullptr},
              {"1103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta. Estrangeira - importação direta, "
               "exceto a indicada no código 6",
               nullptr, nullptr},
              {"2103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta, Estrangeira - adquirida no mercado "
               "interno, exceto a indicada no código 7",
               nullptr, nullptr},
              {"3103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta, Nacional - mercadoria ou bem com "
               "conteúdo de Importação superior a 40%",
               nullptr, nullptr},
              {"4103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta, Nacional, cuja produção tenha sido "
               "feita em conformidade com os processos produtivos básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"5103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta, Nacional, mercadoria ou bem com "
               "Conteúdo de Importação inferior ou igual a 40%",
               nullptr, nullptr},
              {"6103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta, Estrangeira, importação direta, sem "
               "similar nacional, constante em lista de resolução CAMEX",
               nullptr, nullptr},
              {"7103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta, Estrangeira. Adquirida no mercado "
               "interno, sem similar nacional, contante em lista de Resolução CAMEX",
               nullptr, nullptr},
              {"8103",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta, Nacional, mercadoria ou bem com "
               "Conteúdo de Importação superior a 70% (setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"0201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional exceto as indicadas nos códigos 3 e 5",
               "True", "True"},
              {"1201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária. Estrangeira - importação direta, exceto a indicada no código 6",
               "True", "True"},
              {"2201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7",
               "True", "True"},
              {"3201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%",
               "True", "True"},
              {"4201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
               "básicos de que tratam o Decreto-Lei nº288/67",
               "True", "True"},
              {"5201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
               "True", "True"},
              {"6201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução "
               "CAMEX",
               "True", "True"},
              {"7201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de "
               "Resolução CAMEX",
               "True", "True"},
              {"8201",
               "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento). "
               "(Ajuste Sinief 15/2013 vig.01/08/2013)",
               "True", "True"},
              {"0202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional exceto as indicadas nos códigos 3 e 5",
               "True", "True"},
              {"1202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária. Estrangeira - importação direta, exceto a indicada no código 6",
               "True", "True"},
              {"2202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7",
               "True", "True"},
              {"3202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%",
               "True", "True"},
              {"4202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
               "básicos de que tratam o Decreto-Lei nº288/67",
               "True", "True"},
              {"5202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
               "True", "True"},
              {"6202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução "
               "CAMEX",
               "True", "True"},
              {"7202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de "
               "Resolução CAMEX",
               "True", "True"},
              {"8202",
               "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
               "tributária, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento). "
               "(Ajuste Sinief 15/2013 vig.01/08/2013)",
               "True", "True"},
              {"0203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária, Nacional exceto as indicadas nos códigos 3 e 5",
               "True", "True"},
              {"1203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária. Estrangeira - importação direta, exceto a indicada no código 6",
               "True", "True"},
              {"2203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7",
               "True", "True"},
              {"3203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%",
               "True", "True"},
              {"4203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária, Nacional, cuja produção tenha sido feita em conformidade com os processos "
               "produtivos básicos de que tratam o Decreto-Lei nº288/67",
               "True", "True"},
              {"5203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a "
               "40%",
               "True", "True"},
              {"6203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária, Estrangeira, importação direta, sem similar nacional, constante em lista de "
               "resolução CAMEX",
               "True", "True"},
              {"7203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em "
               "lista de Resolução CAMEX",
               "True", "True"},
              {"8203",
               "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ICMS por "
               "substituição tributária, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% "
               "(setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               "True", "True"},
              {"0300", "Imune, Nacional exceto as indicadas nos códigos 3 e 5", nullptr, nullptr},
              {"1300", "Imune, Estrangeira - importação direta, exceto a indicada no código 6", nullptr, nullptr},
              {"2300", "Imune, Estrangeira - adquirida no mercado interno, exceto a indicada no código 7", nullptr,
               nullptr},
              {"3300", "Imune, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%", nullptr,
               nullptr},
              {"4300",
               "Imune, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos de "
               "que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"5300", "Imune, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%", nullptr,
               nullptr},
              {"6300",
               "Imune, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução CAMEX",
               nullptr, nullptr},
              {"7300",
               "Imune, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de Resolução "
               "CAMEX",
               nullptr, nullptr},
              {"8300",
               "Imune, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento). "
               "(Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"0400", "Não tributada pelo Simples Nacional, Nacional exceto as indicadas nos códigos 3 e 5", nullptr,
               nullptr},
              {"1400",
               "Não tributada pelo Simples Nacional. Estrangeira - importação direta, exceto a indicada no código 6",
               nullptr, nullptr},
              {"2400",
               "Não tributada pelo Simples Nacional, Estrangeira - adquirida no mercado interno, exceto a indicada no "
               "código 7",
               nullptr, nullptr},
              {"3400",
               "Não tributada pelo Simples Nacional, Nacional - mercadoria ou bem com conteúdo de Importação superior "
               "a 40%",
               nullptr, nullptr},
              {"4400",
               "Não tributada pelo Simples Nacional, Nacional, cuja produção tenha sido feita em conformidade com os "
               "processos produtivos básicos de que tratam o Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"5400",
               "Não tributada pelo Simples Nacional, Nacional, mercadoria ou bem com Conteúdo de Importação inferior "
               "ou igual a 40%",
               nullptr, nullptr},
              {"6400",
               "Não tributada pelo Simples Nacional, Estrangeira, importação direta, sem similar nacional, constante "
               "em lista de resolução CAMEX",
               nullptr, nullptr},
              {"7400",
               "Não tributada pelo Simples Nacional, Estrangeira. Adquirida no mercado interno, sem similar nacional, "
               "contante em lista de Resolução CAMEX",
               nullptr, nullptr},
              {"8400",
               "Não tributada pelo Simples Nacional, Nacional, mercadoria ou bem com Conteúdo de Importação superior a "
               "70% (setenta por cento). (Ajuste Sinief 15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"0500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, Nacional "
               "exceto as indicadas nos códigos 3 e 5",
               nullptr, nullptr},
              {"1500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, exceto a "
               "indicada no código 6",
               nullptr, nullptr},
              {"2500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, exceto a "
               "indicada no código 7",
               nullptr, nullptr},
              {"3500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, Nacional - "
               "mercadoria ou bem com conteúdo de Importação superior a 40%",
               nullptr, nullptr},
              {"4500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, Nacional, cuja "
               "produção tenha sido feita em conformidade com os processos produtivos básicos de que tratam o "
               "Decreto-Lei nº288/67",
               nullptr, nullptr},
              {"5500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, Nacional, "
               "mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
               nullptr, nullptr},
              {"6500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, Estrangeira, "
               "importação direta, sem similar nacional, constante em lista de resolução CAMEX",
               nullptr, nullptr},
              {"7500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, Estrangeira. "
               "Adquirida no mercado interno, sem similar nacional, contante em lista de Resolução CAMEX",
               nullptr, nullptr},
              {"8500",
               "ICMS cobrado anteriormente por substituição tributária(substituído) ou por antecipação, Nacional, "
               "mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento). (Ajuste Sinief "
               "15/2013 vig.01/08/2013)",
               nullptr, nullptr},
              {"0900", "Outros, Nacional exceto as indicadas nos códigos 3 e 5", "True", "True"},
              {"1900", "Outros, exceto a indicada no código 6", "True", "True"},
              {"2900", "Outros, exceto a indicada no código 7", "True", "True"},
              {"3900", "Outros, Nacional - mercadoria ou bem com conteúdo de Importação superior a 40%", "True",
               "True"},
              {"4900",
               "Outros, Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos "
               "de que tratam o Decreto-Lei nº288/67",
               "True", "True"},
              {"5900", "Outros, Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%", "True",
               "True"},
              {"6900",
               "Outros, Estrangeira, importação direta, sem similar nacional, constante em lista de resolução CAMEX",
               "True", "True"},
              {"7900",
               "Outros, Estrangeira. Adquirida no mercado interno, sem similar nacional, contante em lista de "
               "Resolução CAMEX",
               "True", "True"},
              {"8900",
               "Outros, Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70% (setenta por cento). "
               "(Ajuste Sinief 15/2013 vig.01/08/2013)",
               "True", "True"},
          },
  };
}

}  // namespace vd::schema::reg
