#pragma once

#include <QString>
#include <QStringList>

// The statements several forms and reports share, written once. Each selects every column of its
// table followed by looked-up names: a person's name and title from ISIM, a depot's name from DEPO,
// a supplier's title from SATICI, a stock name from STOK, an account name from M_HESAP.
namespace stokdepo::statements {

QString institution();              // QSIRKET: the institution row with every signatory's name and title
QString stockCards();               // QSTOK: stock cards with HESAPADI, by account code and stock code
QString entryVoucherHeaders();      // QSTOKFISI / QSFYAZ
QString exitVoucherHeaders();       // QCSTOKFISI / QCSFYAZ
QString requestVoucherHeaders();    // QISTEKFISI / QISYAZ
QString movementLines();            // QSTOKHARE: every movement line with STOKADI and GRUP of its card
QString requestLines();             // QISTEKHARE
QString persons();                  // QISIM
QString accounts();                 // QHESAP
QString reportDefinitions();        // QCIKTI
QString cardsWithMovements();       // QT_DEF / QDTD
QString receiptsOfCard();           // QGIRIS, parameter :STOKKODU
QString issuesOfCard();             // QCIKIS, parameter :STOKKODU
QString movementsOfCard();          // QS_HARE, parameter :STOKKODU
QString detailOfCard();             // QS_EKLER, parameter :STOKKODU
QString receiptLinesWithSupplier(); // QG, parameter :STOKKODU
QString issueLinesWithDetails();    // QC, parameter :STOKKODU

// Every alias the statements above introduce, in the spelling templates and grids use.
const QStringList &lookupAliases();

} // namespace stokdepo::statements
