// Generic list 11 (CEST) as a new database receives it, and what a later update does to it.
#include "util/seeds/cest.h"
#include "util/seeds/tests/seed_database.h"

namespace vd::seeds::test {
namespace {

// Lookups by entry id within list 11. An entry that does not exist reads as an empty text or as
// code 0, since value() gives a null QVariant for no rows, so a missing row shows up as a failed
// comparison and not as an error.
class CestList : public SeedDatabase {
 protected:
  QString text(int id) {
    return value("SELECT TGI_DESCRICAO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 11 AND TGI_ID = ?", {id}).toString();
  }
  int code(int id) {
    return value("SELECT TGI_CODIGO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 11 AND TGI_ID = ?", {id}).toInt();
  }
};

// 801 rows with lowest id 1 and highest id 801 mean that the ids run without a gap, as long as
// none repeats. Other tests rely on this when they turn an id into an index.
TEST_F(CestList, NewDatabaseHoldsEveryEntryWithItsCodeAndText) {
  EXPECT_EQ(count("SELECT COUNT(*) FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 11"), 801);
  EXPECT_EQ(count("SELECT MIN(TGI_ID) FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 11"), 1);
  EXPECT_EQ(count("SELECT MAX(TGI_ID) FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 11"), 801);
  struct Row {
    int id;
    int code;
    const char* text;
  };
  // The samples keep the irregular spellings of the list on purpose: the double blank in entry 2,
  // the empty NCM in 129, the typographic apostrophe in 228 and the blank at the end of 408.
  // Tidying them here would break the comparison.
  const Row samples[] = {
      {1, 100100,
       "(NCM/SH - 3815.12.10 .. 3815.12.90) CATALISADORES EM COLMEIA CERÂMICA OU METÁLICA PARA CONVERSÃO CATALÍTICA "
       "DE GASES DE ESCAPE DE VEÍCULOS E OUTROS CATALIZADORES"},
      {2, 100200,
       "(NCM/SH - 3917) TUBOS E SEUS ACESSÓRIOS (POR  EXEMPLO, JUNTAS, COTOVELOS, FLANGES, UNIÕES), DE PLÁSTICOS"},
      {129, 112900,
       "(NCM/SH - ) OUTRAS PEÇAS, PARTES E ACESSÓRIOS PARA VEÍCULOS AUTOMOTORES NÃO RELACIONADOS NOS DEMAIS ITENS "
       "DESTE ANEXO"},
      {228, 1001500,
       "(NCM/SH - 3925.10.00) CAIXA D’ÁGUA, INCLUSIVE SUA TAMPA, DE PLÁSTICO, MESMO REFORÇADAS COM FIBRA DE VIDRO"},
      {317, 1300202, "(NCM/SH - 3003 .. 3004) MEDICAMENTOS GENÉRICO – NEUTRA"},
      {408, 1704500,
       "(NCM/SH - 2103.20.10) MOLHOS DE TOMATE EM EMBALAGENS IMEDIATAS DE CONTEÚDO INFERIOR OU IGUAL A 1 KG "},
      {669, 2106500,
       "(NCM/SH - 8528.49.29 . 8528.59.20 .. 8528.69) MONITORES E PROJETORES QUE NÃO INCORPOREM APARELHOS "
       "RECEPTORES DE TELEVISÃO, POLICROMÁTICOS"},
      {792, 2803500,
       "(NCM/SH - CAPÍTULOS 33 E 34) OUTROS PRODUTOS COSMÉTICOS E DE HIGIENE PESSOAL NÃO RELACIONADOS EM OUTROS "
       "ITENS DESTE ANEXO"},
      {798, 2804100, "(NCM/SH - CAPÍTULOS 13 E 15 A 23) PRODUTOS DAS INDÚSTRIAS ALIMENTARES E BEBIDAS"},
  };
  for (const Row& r : samples) {
    EXPECT_EQ(code(r.id), r.code) << r.id;
    EXPECT_EQ(text(r.id), u(r.text)) << r.id;
  }
  // Repeated codes stay apart, each under its own id; texts keep their trailing blank.
  EXPECT_EQ(code(339), 1600100);
  EXPECT_EQ(code(340), 1600100);
  EXPECT_NE(text(339), text(340));
  EXPECT_EQ(text(222), text(223));
  EXPECT_EQ(text(408), text(409) + u(" "));
  // The one text the list shortens.
  EXPECT_EQ(text(309).size(), 600);
  // The cut falls inside a word, and size() counts UTF-16 units, so accented letters count once
  // each and not by their UTF-8 bytes.
  EXPECT_TRUE(text(309).endsWith(u("NÃO ISOLADOS PARA USO ELÉTR")));
}

TEST_F(CestList, LaterUpdateRewritesOnlyTextsThatDifferAndKeepsEverythingElse) {
  // Code and text are both changed, to show that they are treated differently: the text is
  // restored and the code is left at 999.
  conn().execSQL(
      "UPDATE TABGENERICAI SET TGI_CODIGO = 999, TGI_DESCRICAO = 'EDITADO' "
      "WHERE TGI_IDTABGENERICA = 11 AND TGI_ID = 5");
  conn().execSQL("DELETE FROM TABGENERICAI WHERE TGI_IDTABGENERICA = 11 AND TGI_ID = 7");
  conn().execSQL(
      "INSERT INTO TABGENERICAI (TGI_IDTABGENERICA, TGI_ID, TGI_CODIGO, TGI_DESCRICAO) "
      "VALUES (11, 900, 1, 'PRÓPRIO')");
  // The table is shared with other generic lists, so their rows are captured to prove that the
  // fill stays within list 11.
  const QList<QVariantList> otherLists = rows("SELECT * FROM TABGENERICAI WHERE TGI_IDTABGENERICA <> 11 ORDER BY 1, 2");

  ConnectionContext ctx(conn());
  writeCestList(ctx);
  EXPECT_EQ(ctx.statements, 2);  // the edited text back, the deleted entry appended

  EXPECT_EQ(code(5), 999);  // an existing entry keeps its code
  // Entries are indexed from zero, so id 5 is element 4.
  EXPECT_EQ(text(5), cestText(cestEntries()[4]));
  EXPECT_EQ(code(7), 100700);
  // Id 900 lies beyond the seeded range and must survive, since this fill never empties the list.
  EXPECT_EQ(text(900), u("PRÓPRIO"));
  EXPECT_EQ(rows("SELECT * FROM TABGENERICAI WHERE TGI_IDTABGENERICA <> 11 ORDER BY 1, 2"), otherLists);

  // Entry 5 still holds code 999 at this point. Zero statements therefore also shows that a
  // differing code alone does not cause a write.
  ConnectionContext again(conn());
  writeCestList(again);
  EXPECT_EQ(again.statements, 0);
}

// Such an entry keeps its id and code and carries a fixed notice as its text, so the row is
// present and the ids stay continuous.
TEST_F(CestList, CodesTheTableNoLongerCarriesSaySoInsteadOfADescription) {
  EXPECT_EQ(code(373), 1702201);
  EXPECT_EQ(text(373), u("(NCM/SH - ) CÓDIGO SEM DESCRIÇÃO NA TABELA CEST PUBLICADA"));
}

}  // namespace
}  // namespace vd::seeds::test
