REM The fill steps of a walk, run inside the instance: the same calls the bridge makes for each
REM EditFind and Insert, without a round trip over the pipe for each. Returns
REM Array(steps done, whether the search of the next step was done, selection, whether the
REM selection is the text last inserted). At a call the document refuses, it stops and says
REM where, so the bridge repeats that call and reports the refusal as it always does.
Option Explicit

Function FillAll(oDoc As Object, oBody As Object, oSel As Object, bInsert As Boolean, _
                 aFind As Variant, aText As Variant) As Variant
	Dim oSearch As Object
	Dim oHit As Variant
	Dim i As Long
	Dim nPart As Integer
	On Error GoTo Refused
	oSearch = oDoc.createSearchDescriptor()
	For i = 0 To UBound(aFind)
		nPart = 1
		oSearch.setSearchString(aFind(i))
		REM The search starts at the end of the selection, so an inserted value is never searched.
		oHit = oDoc.findNext(oSel, oSearch)
		If Not IsNull(oHit) Then
			If HasUnoInterfaces(oHit, "com.sun.star.text.XTextCursor") Then
				REM Headers, footers, notes and frames are not the main text: the comparison
				REM refuses their ranges, and a hit there counts as not found.
				nPart = 2
				oBody.compareRegionStarts(oHit, oHit)
				oSel = oHit
				bInsert = False
			End If
		End If
Insert:
		nPart = 3
		REM After an insert the insertion point stands behind the text, not around it.
		If bInsert Then oSel.collapseToEnd()
		oSel.setString(aText(i))
		bInsert = True
	Next i
	FillAll = Array(i, False, oSel, bInsert)
	Exit Function
Refused:
	If nPart = 2 And InStr(Error$, "com.sun.star.lang.IllegalArgumentException") > 0 Then Resume Insert
	FillAll = Array(i, nPart = 3, oSel, bInsert)
End Function
