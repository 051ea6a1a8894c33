REM The fill steps of a walk, run inside the instance: the same calls the bridge makes for each
REM EditFind and Insert, without a round trip over the pipe for each. Returns
REM Array(steps done, whether the search of the next step was done, selection, whether the
REM selection is the text last inserted). At a call the document refuses, it stops and says
REM where, so the bridge repeats that call and reports the refusal as it always does.
REM A step marked in aFromStart searches from oStart, the start of the document, and is left
REM out when the main text lacks its placeholder: the cover's places after the results.
REM The document's views are locked for the length of this call and unlocked before it returns,
REM on every path: a caller that gave up waiting leaves no frozen document behind.
Option Explicit

Function FillAll(oDoc As Object, oBody As Object, oSel As Object, bInsert As Boolean, _
                 aFind As Variant, aText As Variant, oStart As Object, _
                 aFromStart As Variant) As Variant
	Dim oSearch As Object
	Dim oHit As Variant
	Dim i As Long
	Dim nPart As Integer
	Dim bLocked As Boolean
	Dim bFound As Boolean
	Dim bSkip As Boolean
	On Error GoTo Refused
	nPart = 0
	oDoc.lockControllers()
	bLocked = True
	oSearch = oDoc.createSearchDescriptor()
	For i = 0 To UBound(aFind)
		nPart = 1
		oSearch.setSearchString(aFind(i))
		bSkip = aFromStart(i)
		REM The search starts at the end of the selection, so an inserted value is never searched.
		If bSkip Then
			oHit = oDoc.findNext(oStart, oSearch)
		Else
			oHit = oDoc.findNext(oSel, oSearch)
		End If
		If Not IsNull(oHit) Then
			If HasUnoInterfaces(oHit, "com.sun.star.text.XTextCursor") Then
				REM Headers, footers, notes and frames are not the main text: the comparison
				REM refuses their ranges, and a hit there counts as not found.
				nPart = 2
				oBody.compareRegionStarts(oHit, oHit)
				oSel = oHit
				bInsert = False
				bSkip = False
			End If
		End If
		If bSkip Then GoTo LeftOut
Insert:
		nPart = 3
		REM After an insert the insertion point stands behind the text, not around it.
		If bInsert Then oSel.collapseToEnd()
		oSel.setString(aText(i))
		bInsert = True
LeftOut:
	Next i
	bFound = False
	GoTo Finish
Refused:
	REM Basic hands a handler the error's number and text, never the exception itself: every UNO
	REM exception is error 1, and its text begins with the exception's type. The comparison
	REM raises no other type for a range outside the main text.
	REM A step searched from the start is then left out instead.
	bSkip = nPart = 2 And Err = 1 And InStr(Error$, "com.sun.star.lang.IllegalArgumentException") > 0
	If bSkip And aFromStart(i) Then Resume LeftOut
	If bSkip Then Resume Insert
	bFound = nPart = 3
	Resume Finish
Finish:
	On Error Resume Next
	If bLocked Then oDoc.unlockControllers()
	FillAll = Array(i, bFound, oSel, bInsert)
End Function
